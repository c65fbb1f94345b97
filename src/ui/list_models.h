// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list models QML draws the photo strip and the song rows from. The
// adapter computes every row (labels, enabled states) and hands them over;
// the models only decide between a reset (the rows changed identity) and a
// data change (same rows, new values), so delegates survive edits.

#include <QAbstractListModel>
#include <QString>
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
    // Replaces `rows` by `next`: a reset when the rows' identities differ,
    // otherwise one dataChanged over the rows whose values moved.
    template <typename Row, typename Key>
    void replaceRows(std::vector<Row>& rows, std::vector<Row> next, Key key) {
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
