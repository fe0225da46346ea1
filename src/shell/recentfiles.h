#pragma once
// The recent-file list: the last ten project files opened or saved, newest first, kept in the
// user's settings store across runs, and the File-menu items that show it.
//
// The store is an initialisation file of the per-user configuration folder, named after the
// application ("TELVOR Version16.ini"), section "Recent Files", keys "RecentFile1" (newest)
// to "RecentFile10", each the full path of a project file. Every operation reads the store
// afresh (several runs of the program share it).
//
// The menu holds a separator and ten path items that start hidden with their design-time
// captions "RecentFile1(&1)" … "RecentFile10(&10)". A path is added at the top only when it
// is not listed yet, so a path listed already keeps its place. Listed means shown by a menu
// item or held by the store (a file read before the menu was filled, as the command line's
// file at the start, is not listed twice); paths are compared as absolute, cleaned paths,
// letter case included, and are stored so.
#include <QString>

#include <array>

namespace shell {

// The absolute, cleaned form of a file path ("." and ".." resolved, no doubled or trailing
// separator; relative paths count from the current folder); empty stays empty.
QString NormalFilePath(const QString& path);

struct RecentFileMenu {
    struct Item {
        QString Caption;
        bool Visible = false;
    };
    bool SeparatorVisible = false;
    std::array<Item, 10> Items; // mnuRecentFile(1) to (10)

    RecentFileMenu();
};

class RecentFiles {
public:
    static constexpr int kMaxEntries = 10;

    // A list kept in the store file `storePath`; empty: the user's configuration folder.
    explicit RecentFiles(QString storePath = {});

    // The store file: QStandardPaths' application configuration folder (else
    // ~/.config/TELVOR16/) and "TELVOR Version16.ini".
    static QString DefaultStorePath();
    const QString& storePath() const;

    const RecentFileMenu& menu() const { return menu_; }
    // The paths of the store in key order (empty values left out).
    QStringList Entries() const;

    // Shows the stored paths in the menu items (items are never hidden here); nothing when
    // the store has no first entry.
    void ShowRecentFiles();
    // Hides and clears the items of the stored paths and the separator, then empties the
    // store.
    void ClearRecentFiles();
    // Moves every entry one key down (the tenth is lost) and stores `path` as the first. A path
    // that CP932 cannot hold (the store's text) is not stored.
    void PushRecentFile(const QString& path);
    // After a file was read or written: pushes the normal form of `path` unless it is listed,
    // then refreshes the menu.
    void AddRecentFile(const QString& path);
    // True when a visible menu item or the store holds the same file (compared by
    // NormalFilePath; letter case counts).
    bool IsRecentFile(const QString& path) const;

    // The File menu's "履歴ファイルリストの削除": asks (OK/Cancel) and empties the list after
    // OK. Returns true when it was emptied.
    bool DeleteRecentFileList();

private:
    QString value(int index) const;
    mutable QString storePath_;
    RecentFileMenu menu_;
};

} // namespace shell
