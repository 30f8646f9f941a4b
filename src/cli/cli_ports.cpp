#include "cli/cli_ports.h"

#include "cli/cli_support.h"

#include "app/user_settings.h"

namespace brenmoor::cli {

namespace {

QString Key(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// A message box's text on one line: the lines of a paragraph joined by spaces, and a
// paragraph that ends without a stop (a path before its reason) followed by a colon.
QString OneLine(const QString& text)
{
    QString line;
    for (const QString& paragraph : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        QStringList lines;
        for (const QString& part : paragraph.split(QLatin1Char('\n'))) {
            if (const QString trimmed = part.trimmed(); !trimmed.isEmpty())
                lines << trimmed;
        }
        const QString joined = lines.join(QLatin1Char(' '));
        if (joined.isEmpty())
            continue;
        if (!line.isEmpty())
            line += QStringLiteral(".!?:").contains(line.back()) ? QStringLiteral(" ") : QStringLiteral(": ");
        line += joined;
    }
    return line;
}

} // namespace

Ui::Answer ConsoleUi::message(const QString& text, const QString& title, Icon, Buttons buttons)
{
    PrintError(title + QStringLiteral(": ") + OneLine(text) + QLatin1Char('\n'));
    switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::No;
    case Buttons::RetryCancel:
        return Answer::Cancel;
    case Buttons::Ok:
    case Buttons::OkCancel:
        break;
    }
    return Answer::Ok;
}

QString MemoryProfile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    return values_.value(Key(section, key), fallback);
}

void MemoryProfile::writeString(const QString& section, const QString& key, const QString& value)
{
    values_.insert(Key(section, key), value);
}

int MemoryProfile::readInt(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    const int value = values_.value(Key(section, key)).toInt(&ok);
    return ok ? value : fallback;
}

void MemoryProfile::writeInt(const QString& section, const QString& key, int value)
{
    values_.insert(Key(section, key), QString::number(value));
}

CliWorkspace::CliWorkspace() : workspace_(ui_, profile_, progress_)
{
    // Private notes stay in view after loading: a headless run has no password dialog.
    profile_.writeInt(settings::kOptionsSection, settings::kHidePrivateNotesKey, 0);
    // A command replaces its file without leaving a backup beside it.
    profile_.writeInt(settings::kOptionsSection, settings::kKeepBackupKey, 0);
    // The command ends with its save: nothing looks at the written file again.
    workspace_.diskWatch().setDigestingSaves(false);
}

int CliWorkspace::load(const QString& path)
{
    int status = kExitFailed;
    std::unique_ptr<PdbFile> pdb = OpenDatabase(path, true, &status);
    if (!pdb)
        return status;
    workspace_.document().database().reset(std::move(pdb));
    workspace_.document().setPath(path);
    workspace_.LoadCurrentDatabase();
    if (workspace_.display().privateHidden) {
        workspace_.display().privateHidden = false;
        workspace_.RefreshTree();
    }
    return kExitOk;
}

} // namespace brenmoor::cli
