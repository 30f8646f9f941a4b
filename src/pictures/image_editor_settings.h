#pragma once

// The "Image Editor" setting: the full path of the external picture editor.

#include "common/ports.h"

#include <QString>
#include <QStringList>

namespace brenmoor {

// On Windows the program's traditional default, Paint's path. Elsewhere the first of
// the usual bitmap editors found on PATH (see DefaultImageEditorCandidates), or empty
// when none is installed.
QString defaultImageEditor();
// The program names looked for on PATH, in order of preference.
QStringList DefaultImageEditorCandidates();

// "Options" / "Image Editor"; defaultImageEditor() when the value is missing.
QString ReadImageEditor(const Profile& profile);
void WriteImageEditor(Profile& profile, const QString& path);

// The stub program that only forwards to another editor and returns at once: waiting
// for it would never see the edit.
bool IsStubImageEditor(const QString& path);
// The message shown when the stub is chosen.
QString StubImageEditorMessage(const QString& path);

// The file dialog of "&Browse..." for the editor.
Ui::FileChoice ImageEditorFileChoice();

} // namespace brenmoor
