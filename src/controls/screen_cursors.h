#pragma once
// The program's custom cursors by id. The main window owns the table and fills it at start-up; the
// parts that show one of these cursors are handed the table.
#include <QCursor>
#include <QHash>

namespace huebench {

enum : int { crPipette = 1024, crCross = 1025, crDrag1 = 1026, crDrag2 = 1027 };

class TScreenCursors {
public:
    void Add(int id, const QCursor& cursor) { table_.insert(id, cursor); }
    // The cursor registered under an id (the arrow for an unknown id).
    QCursor Cursor(int id) const { return table_.value(id, QCursor(Qt::ArrowCursor)); }

private:
    QHash<int, QCursor> table_;
};

}  // namespace huebench
