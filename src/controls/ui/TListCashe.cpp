#include "TListCashe.h"

TListCashe& TListCashe::Instance() {
    static TListCashe cache;
    return cache;
}

void TListCashe::Use(QWidget* label, TImageList* list) {
    if (!label || !list) return;
    auto& control = Controls[list];
    if (!control) {
        control = std::make_unique<TListControl>(list);
        // The list's own destruction ends its companion; its labels keep null references by then.
        QObject::connect(list, &QObject::destroyed, control.get(), [this, list] {
            // Deleting the control inside its own slot is deferred to the event loop.
            auto found = Controls.find(list);
            if (found == Controls.end()) return;
            found->second.release()->deleteLater();
            Controls.erase(found);
        });
    }
    control->AddLabel(label);
}

void TListCashe::Release(QWidget* label, TImageList* list) {
    auto found = Controls.find(list);
    if (found == Controls.end()) return;
    found->second->RemoveLabel(label);
    if (found->second->LabelCount() == 0) Controls.erase(found);
}

TListControl* TListCashe::Find(const TImageList* list) const {
    auto found = Controls.find(list);
    return found == Controls.end() ? nullptr : found->second.get();
}
