/*
 * Numbers components in creation order by storing a counter value in a dynamic Qt property on each
 * registered object. Order reads that number back, and Components collects a window's numbered
 * descendants and sorts them by it. The counter is a plain global, so all registration must happen
 * on one thread.
 */
#include "ComponentOrder.h"

#include <QVariant>

#include <algorithm>

namespace {
constexpr const char* OrderProperty = "chronelComponentOrder";
int64_t NextOrder = 0;
} // namespace

void ComponentOrder::Register(QObject* object) {
    // Registering again keeps the first number, so an object's place never moves; a null object is
    // ignored.
    if (!object || Order(object) >= 0) return;
    object->setProperty(OrderProperty, QVariant::fromValue<qlonglong>(NextOrder++));
}

int64_t ComponentOrder::Order(const QObject* object) {
    const QVariant v = object ? object->property(OrderProperty) : QVariant();
    return v.isValid() ? v.toLongLong() : -1;
}

std::vector<QObject*> ComponentOrder::Components(const QObject* window) {
    std::vector<QObject*> found;
    if (!window) return found;
    for (QObject* o : window->findChildren<QObject*>())
        if (Order(o) >= 0) found.push_back(o);
    std::sort(found.begin(), found.end(), [](QObject* a, QObject* b) { return Order(a) < Order(b); });
    return found;
}
