#pragma once

// The ports the core calls to reach the user and the settings. The GUI implements
// them with Qt widgets and QSettings; tests script them (tests/support).

#include <QString>
#include <QStringList>
#include <optional>

namespace brenmoor {

class Ui {
public:
    enum class Icon { None, Information, Warning, Error, Question, Exclamation };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
    enum class Answer { Ok, Cancel, Yes, No, Retry };

    struct FileChoice {
        QString title;            // empty: the dialog's default caption
        QString initialPath;      // initial file name (may include a folder)
        QString defaultExtension; // e.g. "pdb"
        QString filter;           // Windows form: "Text (*.txt)|*.txt|All Files (*.*)|*.*||"
        bool confirmOverwrite = false;
        bool mustExist = false;
    };

    virtual ~Ui() = default;

    // A message box: text, title, icon and buttons as given; returns the button chosen.
    virtual Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons) = 0;
    // The default beep.
    virtual void beep() = 0;
    // File dialogs; nullopt when the user cancels.
    virtual std::optional<QString> chooseOpenFile(const FileChoice& choice) = 0;
    virtual std::optional<QString> chooseSaveFile(const FileChoice& choice) = 0;
    // Wait / normal cursor around long operations.
    virtual void setBusy(bool /*busy*/) {}
};

// Program settings, one section per group (registry subkey on Windows).
class Profile {
public:
    virtual ~Profile() = default;
    virtual QString readString(const QString& section, const QString& key, const QString& fallback) const = 0;
    virtual void writeString(const QString& section, const QString& key, const QString& value) = 0;
    virtual int readInt(const QString& section, const QString& key, int fallback) const = 0;
    virtual void writeInt(const QString& section, const QString& key, int value) = 0;
};

// The ProgressDialog of load and save, as the core drives it.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void open(const QString& text) = 0; // create the window showing text
    virtual void setText(const QString& text) = 0;
    virtual void setRange(int low, int high) = 0;
    virtual void setStep(int step) = 0;
    virtual void setPosition(int position) = 0;
    virtual void stepIt() = 0;
    virtual void close() = 0; // destroy the window
};

// A progress sink that shows nothing (CLI, tests that do not care).
class NullProgress final : public ProgressSink {
public:
    void open(const QString&) override {}
    void setText(const QString&) override {}
    void setRange(int, int) override {}
    void setStep(int) override {}
    void setPosition(int) override {}
    void stepIt() override {}
    void close() override {}
};

} // namespace brenmoor
