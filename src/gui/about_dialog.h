#pragma once

// Dialog 100: the banner, "Brenmoor  -  Version a.b.c" and "&OK".

#include <QDialog>

class QLabel;

namespace brenmoor {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const QString& versionText, QWidget* parent = nullptr);
    QLabel* versionLabel() const { return version_; }

Q_SIGNALS:
    void helpRequested(int context);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* version_ = nullptr; // control 1140
};

} // namespace brenmoor
