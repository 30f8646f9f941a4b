#pragma once

// Command numbers of the menus, the tree's context menu and the keys. The numbers
// are the program's own and reach the help file as contexts (0x50000 + command).

namespace brenmoor::command {

enum : int {
    ExpandAll = 32771,
    CollapseAll = 32772,
    ExpandCurrent = 32773,
    CollapseCurrent = 32774,
    NewNote = 32775,
    NewSuperNote = 32776,
    NewSubNote = 32777,
    DatabaseInfo = 32778,
    About = 32779,
    SearchAll = 32780,
    SearchBranch = 32781,
    SearchBelow = 32782,
    DeleteBranch = 32785,
    HidePrivate = 32791,
    SaveAs = 32792,
    Open = 32790,
    Export = 32794,
    InstallOnHotSync = 32795,
    DontInstall = 32796,
    ChangePassword = 32797,
    ImportNote = 32800,
    ImportPicture = 32801,
    CopyBranch = 32802,
    CopyItem = 32803,
    PasteAsSuper = 32804,
    PasteInto = 32806,
    CutBranch = 32807,
    PasteAfter = 32808,
    Save = 32811,
    SaveAndInstall = 32812,
    UserSettings = 32813,
    Exit = 32814,
    // Moving a branch by keyboard and the picture zoom.
    MoveBranchUp = 32840,
    MoveBranchDown = 32841,
    OutdentBranch = 32842,
    IndentBranch = 32843,
    ZoomIn = 32844,
    ZoomOut = 32845,
    ZoomActualSize = 32846,
    ZoomFit = 32847,
    // Exchange with other outliners.
    ExportAs = 32830,
    ImportOutline = 32831,
    Undo = 57643, // the framework's undo and redo
    Redo = 57644,
    HelpContents = 57667, // the framework's help finder
    Help = 57670,         // the framework's help
};

// Help contexts: windows and controls, and menu commands.
constexpr int kControlHelpBase = 0x10000;
constexpr int kCommandHelpBase = 0x50000;

} // namespace brenmoor::command
