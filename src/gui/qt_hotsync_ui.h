#pragma once

// The HotSync part's dialogs on real widgets: SelectUserDialog and InstallErrorDialog.

#include "hotsync/hotsync_ports.h"

#include <QPointer>
#include <QWidget>

namespace brenmoor {

class QtHotSyncUi : public HotSyncUi {
public:
    explicit QtHotSyncUi(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    int selectUser(const QStringList& names) override;
    std::optional<bool> installError() override;

private:
    QPointer<QWidget> owner_;
};

} // namespace brenmoor
