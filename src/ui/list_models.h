// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list models QML draws the photo strip and the song rows from. The
// adapter computes every row (labels, enabled states) and hands them over;
// the models only decide between a reset (the rows changed identity) and a
// data change (same rows, new values), so delegates survive edits.

#include <QAbstractListModel>
#include <QString>
#include <algorithm>
#include <vector>

namespace sorvida::ui {

// What both list models share: a count property and replacing all rows.
class RowModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCountPublic NOTIFY countChanged)
  public:
    using QAbstractListModel::QAbstractListModel;
    int rowCountPublic() const { return rowCount(); }

  signals:
    void countChanged();

  protected:
    // Replaces `rows` by `next`: one row taken out and put back elsewhere
    // is a move, other changes of the rows' identities a reset; then one
    // dataChanged over the rows whose values changed. A move keeps the
    // delegates (a dragged photo, the keyboard's place) where a reset would
    // make them all anew.
    template <typename Row, typename Key>
    void replaceRows(std::vector<Row>& rows, std::vector<Row> next, Key key) {
        moveOneRow(rows, next, key);
        bool sameIdentity = rows.size() == next.size();
        for (std::size_t i = 0; sameIdentity && i < rows.size(); ++i) {
            sameIdentity = key(rows[i]) == key(next[i]);
        }
        if (!sameIdentity) {
            const bool countMoves = rows.size() != next.size();
            beginResetModel();
            rows = std::move(next);
            endResetModel();
            if (countMoves) {
                emit countChanged();
            }
            return;
        }
        int first = -1;
        int last = -1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!(rows[i] == next[i])) {
                first = first < 0 ? static_cast<int>(i) : first;
                last = static_cast<int>(i);
            }
        }
        rows = std::move(next);
        if (first >= 0) {
            emit dataChanged(index(first), index(last));
        }
    }

  private:
    // When `next` is `rows` with one row moved, moves it in `rows` and tells
    // the views so.
    template <typename Row, typename Key>
    void moveOneRow(std::vector<Row>& rows, const std::vector<Row>& next, Key key) {
        if (rows.size() != next.size()) {
            return;
        }
        const auto differs = [&](std::size_t i) { return !(key(rows[i]) == key(next[i])); };
        std::size_t first = 0;
        while (first < rows.size() && !differs(first)) {
            ++first;
        }
        if (first == rows.size()) {
            return;
        }
        std::size_t last = rows.size() - 1;
        while (!differs(last)) {
            --last;
        }
        // Between the first and the last row that differ, everything is
        // one place on: the first went to the end of the span (later), or
        // the last came to its start (earlier).
        bool later = key(rows[first]) == key(next[last]);
        bool earlier = key(rows[last]) == key(next[first]);
        for (std::size_t i = first; i < last && (later || earlier); ++i) {
            later = later && key(rows[i + 1]) == key(next[i]);
            earlier = earlier && key(rows[i]) == key(next[i + 1]);
        }
        const auto begin = rows.begin();
        const int a = static_cast<int>(first);
        const int b = static_cast<int>(last);
        if (later) {
            beginMoveRows({}, a, a, {}, b + 1);
            std::rotate(begin + a, begin + a + 1, begin + b + 1);
            endMoveRows();
        } else if (earlier) {
            beginMoveRows({}, b, b, {}, a);
            std::rotate(begin + a, begin + b, begin + b + 1);
            endMoveRows();
        }
    }
};

// A list model over plain row records. `Row` supplies the role names and
// the value of each role; its `key` is the row's identity.
template <typename Row>
class RowListModel final : public RowModel {
  public:
    using RowModel::RowModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
            return {};
        }
        return rows_[static_cast<std::size_t>(index.row())].value(role);
    }
    QHash<int, QByteArray> roleNames() const override { return Row::roleNames(); }

    int count() const { return rowCount(); }
    const std::vector<Row>& rows() const { return rows_; }
    void setRows(std::vector<Row> rows) {
        replaceRows(rows_, std::move(rows), [](const Row& r) { return r.key(); });
    }

  private:
    std::vector<Row> rows_;
};

// A photo of the strip, with what its menu offers.
struct PhotoRow {
    enum Role {
        PhotoIDRole = Qt::UserRole + 1,
        NumberRole,
        CaptionRole,
        HasCaptionRole,
        HasThumbRole,
        ThumbSourceRole,
        WordsItemTitleRole,
        CanMoveEarlierRole,
        CanMoveLaterRole,
        ShownRole
    };

    QString photoID;
    int number = 0;  // position + 1
    QString caption;
    bool hasCaption = false;
    bool hasThumb = false;
    QString thumbSource;     // "image://thumb/<id>", empty without a thumbnail
    QString wordsItemTitle;  // the context menu's first item
    bool canMoveEarlier = false;
    bool canMoveLater = false;
    // False when the video would show a plain colour for it (Project::unshownPhotos).
    bool shown = true;

    const QString& key() const { return photoID; }
    QVariant value(int role) const;
    static QHash<int, QByteArray> roleNames();
    bool operator==(const PhotoRow&) const = default;
};

// A song row of the music section.
struct TrackRow {
    enum Role {
        TrackIDRole = Qt::UserRole + 1,
        TitleRole,
        MoodRole,
        ChosenRole,
        PlayingRole,
        PreviewSymbolRole,
        PreviewLabelRole
    };

    QString trackID;
    QString title;
    QString mood;
    bool chosen = false;    // shows the check mark
    bool playing = false;   // the preview marker is on this row
    QString previewSymbol;  // "play.circle.fill" or "stop.circle.fill"
    QString previewLabel;   // "Play " + title, or "Stop"

    const QString& key() const { return trackID; }
    QVariant value(int role) const;
    static QHash<int, QByteArray> roleNames();
    bool operator==(const TrackRow&) const = default;
};

using PhotoListModel = RowListModel<PhotoRow>;
using TrackListModel = RowListModel<TrackRow>;

}  // namespace sorvida::ui
