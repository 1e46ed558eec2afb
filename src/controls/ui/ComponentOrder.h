#pragma once

#include <QObject>

#include <cstdint>
#include <vector>

// The component order of a window: the order in which its controls were created. The key router offers
// keys to the graphic controls in this order, and the translation walk visits texts in it. Qt's own
// child lists do not keep it (raise() reorders them, and widgets create helpers of their own), so
// every component carries a creation number.
//
// The controls of this folder register themselves when constructed; window code registers the other
// widgets and objects it creates, right after creating them. User-interface thread only.
class ComponentOrder {
public:
    // Gives object the next creation number, unless it already has one.
    static void Register(QObject* object);
    // The creation number, or -1 for an object that is not a component.
    static int64_t Order(const QObject* object);
    // The registered descendants of window (at any depth), in creation order.
    static std::vector<QObject*> Components(const QObject* window);
};
