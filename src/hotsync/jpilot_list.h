#pragma once

// J-Pilot, the Palm desktop of Linux: its home folder and its install list. J-Pilot
// keeps its files in ".jpilot" below $JPILOT_HOME (or below the home folder when that
// is not set); at the next sync it installs every file named on a line of
// "jpilot_to_install" and takes the line out.

#include <QByteArray>
#include <QString>

namespace brenmoor {

// The ".jpilot" folder J-Pilot uses, whether or not it exists.
QString JPilotHomeFromEnvironment();
// Where the program puts its copy of the database inside a J-Pilot home.
QString JPilotInstallPath(const QString& home);
// The install list of a J-Pilot home.
QString JPilotListPath(const QString& home);
// The line of the install list that names path.
QByteArray JPilotListLine(const QString& path);

// The list with line added at the end, unless a line already equals it; every other
// line stays as it was. *changed tells whether anything was added.
QByteArray WithInstallLine(const QByteArray& list, const QByteArray& line, bool* changed);
// The list without the lines that equal line; the others stay as they were.
QByteArray WithoutInstallLine(const QByteArray& list, const QByteArray& line, bool* changed);

// Adds line to / removes it from the list file at listPath, rewriting the file whole
// (never partly) and only when it changes. A list that exists but cannot be read is
// left alone. False with *error set when the list could not be read or written.
bool AddToInstallList(const QString& listPath, const QByteArray& line, QString* error);
bool RemoveFromInstallList(const QString& listPath, const QByteArray& line, QString* error);

} // namespace brenmoor
