#include "ui/list_models.h"

namespace sorvida::ui {

int PhotoListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant PhotoListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) {
        return {};
    }
    const PhotoRow& r = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case PhotoIDRole: return r.photoID;
        case NumberRole: return r.number;
        case CaptionRole: return r.caption;
        case HasCaptionRole: return r.hasCaption;
        case HasThumbRole: return r.hasThumb;
        case ThumbSourceRole: return r.thumbSource;
        case WordsItemTitleRole: return r.wordsItemTitle;
        case CanMoveEarlierRole: return r.canMoveEarlier;
        case CanMoveLaterRole: return r.canMoveLater;
        default: return {};
    }
}

QHash<int, QByteArray> PhotoListModel::roleNames() const {
    return {{PhotoIDRole, "photoID"},
            {NumberRole, "number"},
            {CaptionRole, "caption"},
            {HasCaptionRole, "hasCaption"},
            {HasThumbRole, "hasThumb"},
            {ThumbSourceRole, "thumbSource"},
            {WordsItemTitleRole, "wordsItemTitle"},
            {CanMoveEarlierRole, "canMoveEarlier"},
            {CanMoveLaterRole, "canMoveLater"}};
}

void PhotoListModel::setRows(std::vector<PhotoRow> rows) {
    replaceRows(rows_, std::move(rows), [](const PhotoRow& r) { return r.photoID; });
}

int TrackListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant TrackListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) {
        return {};
    }
    const TrackRow& r = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case TrackIDRole: return r.trackID;
        case TitleRole: return r.title;
        case MoodRole: return r.mood;
        case ChosenRole: return r.chosen;
        case PlayingRole: return r.playing;
        case PreviewSymbolRole: return r.previewSymbol;
        case PreviewLabelRole: return r.previewLabel;
        default: return {};
    }
}

QHash<int, QByteArray> TrackListModel::roleNames() const {
    return {{TrackIDRole, "trackID"},       {TitleRole, "title"},
            {MoodRole, "mood"},             {ChosenRole, "chosen"},
            {PlayingRole, "playing"},       {PreviewSymbolRole, "previewSymbol"},
            {PreviewLabelRole, "previewLabel"}};
}

void TrackListModel::setRows(std::vector<TrackRow> rows) {
    replaceRows(rows_, std::move(rows), [](const TrackRow& r) { return r.trackID; });
}

}  // namespace sorvida::ui
