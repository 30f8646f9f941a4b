/*
 * Supplies the external picture editor's path and what is needed to choose one: a default, the
 * stored setting, a test for the stub program with its message, and the file dialog's options.
 * Reading falls back to the default without storing it, so the search runs again on each read
 * until a path is written.
 */
#include "pictures/image_editor_settings.h"

#include "common/ports.h"
#include "common/settings_keys.h"

#include <QStandardPaths>

namespace brenmoor {

QStringList DefaultImageEditorCandidates()
{
    return {QStringLiteral("kolourpaint"), QStringLiteral("pinta"), QStringLiteral("gimp"),
            QStringLiteral("mtpaint"),     QStringLiteral("krita"), QStringLiteral("mypaint"),
            QStringLiteral("xpaint"),      QStringLiteral("grafx2")};
}

QString defaultImageEditor()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\program files\\accessories\\mspaint.exe");
#else
    // The first name found wins, so the order of the candidates is the order of preference.
    for (const QString& name : DefaultImageEditorCandidates()) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
#endif
}

QString ReadImageEditor(const Profile& profile)
{
    // Distinguish a missing value from a stored empty one: only a missing one defaults.
    const QString missing = QStringLiteral("\x01missing");
    const QString value = profile.readString(settings::kOptionsSection, settings::kImageEditorKey, missing);
    // A stored empty string is returned as it is and does not start the search for a default.
    return value == missing ? defaultImageEditor() : value;
}

void WriteImageEditor(Profile& profile, const QString& path)
{
    profile.writeString(settings::kOptionsSection, settings::kImageEditorKey, path);
}

bool IsStubImageEditor(const QString& path)
{
    // Lower-casing the path first makes "C:\WINDOWS\PBRUSH.EXE" match too, as Windows file names
    // ignore case.
    return path.toLower().contains(QStringLiteral("pbrush.exe"));
}

QString StubImageEditorMessage(const QString& path)
{
    // "%s \"%s\"\n%s" of the three parts.
    return QStringLiteral("The Picture Editor\n") + QStringLiteral(" \"") + path + QStringLiteral("\"\n") +
           QStringLiteral(
               "(and other stub programs) cannot be used.\nPlease use another image editor (such as "
               "mspaint.exe)");
}

Ui::FileChoice ImageEditorFileChoice()
{
    Ui::FileChoice choice;
#ifdef Q_OS_WIN
    choice.defaultExtension = QStringLiteral("exe");
    // Descriptions and patterns alternate between bars, and a double bar ends the list.
    choice.filter = QStringLiteral("Programs|*.exe;*.com;*.bat|All Files|*.*||");
#else
    // Programs here carry no extension: a filter by extension would hide them all.
    choice.filter = QStringLiteral("All Files|*||");
#endif
    choice.mustExist = true;
    return choice;
}

} // namespace brenmoor
