#pragma once

// The Display filter and the refresh that deals the notes out to the visible tree,
// holdingTree and privateTree. Items move between the trees as they are where a tree
// can hand them over, else they are re-created; NoteRecords are never copied or
// deleted, so a note keeps its slot wherever its item goes.

#include "tree/note_tree.h"

#include <QHash>
#include <QObject>

#include <vector>

namespace brenmoor {

class CoreContext;
class NotesDocument;
class TreeCommands;
struct DisplayState;

class DisplayRefresh : public QObject {
    Q_OBJECT
public:
    DisplayRefresh(NotesDocument& document, DisplayState& display, TreeCommands& commands,
                   CoreContext& context, QObject* parent = nullptr);

    void RefreshTree();
    TreeItem* MoveBranchAcross(NoteTree& source, NoteTree& destination, TreeItem* item, TreeItem* parent,
                               std::vector<TreeItem*>& expanded);
    // parents: holdingTree's items by note id, kept up to date with the branches put
    // back; null (or an index that gave up on repeated ids) searches the tree instead.
    TreeItem* ReattachBranch(TreeItem* item, std::vector<TreeItem*>& expanded,
                             QHash<qint32, TreeItem*>* parents = nullptr);
    TreeItem* SplitBranch(TreeItem* item, TreeItem* visibleParent, TreeItem* privateParent,
                          std::vector<TreeItem*>& visibleList, std::vector<TreeItem*>& privateList);
    // Choosing an entry of the Display combo.
    void SetDisplayFilter(int index);
    // After a load: every note from holdingTree into the visible tree.
    void DistributeAfterLoad();
    // Selects the root, which shows it in the note pane.
    void ShowFirstNote();

Q_SIGNALS:
    void displayFilterChanged(int index);

private:
    NotesDocument& document_;
    DisplayState& display_;
    TreeCommands& commands_;
    CoreContext& context_;
};

} // namespace brenmoor
