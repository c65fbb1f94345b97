// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list_models.h"

namespace sorvida::ui {

// RowListModel::data() checks the row before calling this, so only the role is left to resolve. A
// new field needs its Role, a case here and an entry in roleNames().
QVariant PhotoRow::value(int role) const {
    switch (role) {
        case PhotoIDRole: return photoID;
        case NumberRole: return number;
        case CaptionRole: return caption;
        case HasCaptionRole: return hasCaption;
        case HasThumbRole: return hasThumb;
        case ThumbSourceRole: return thumbSource;
        case WordsItemTitleRole: return wordsItemTitle;
        case CanMoveEarlierRole: return canMoveEarlier;
        case CanMoveLaterRole: return canMoveLater;
        case ShownRole: return shown;
        // Roles outside the enum, Qt::DisplayRole among them, give an invalid QVariant.
        default: return {};
    }
}

// QML looks fields up by these strings, so a renamed one breaks delegates without a compile error.
QHash<int, QByteArray> PhotoRow::roleNames() {
    return {{PhotoIDRole, "photoID"},
            {NumberRole, "number"},
            {CaptionRole, "caption"},
            {HasCaptionRole, "hasCaption"},
            {HasThumbRole, "hasThumb"},
            {ThumbSourceRole, "thumbSource"},
            {WordsItemTitleRole, "wordsItemTitle"},
            {CanMoveEarlierRole, "canMoveEarlier"},
            {CanMoveLaterRole, "canMoveLater"},
            {ShownRole, "shown"}};
}

// Role numbers start at Qt::UserRole + 1 as in PhotoRow, so that number is trackID here but
// photoID there.
QVariant TrackRow::value(int role) const {
    switch (role) {
        case TrackIDRole: return trackID;
        case TitleRole: return title;
        case MoodRole: return mood;
        case ChosenRole: return chosen;
        case PlayingRole: return playing;
        case PreviewSymbolRole: return previewSymbol;
        case PreviewLabelRole: return previewLabel;
        default: return {};
    }
}

// This map replaces Qt's default names, so "display" is not among them.
QHash<int, QByteArray> TrackRow::roleNames() {
    return {{TrackIDRole, "trackID"},
            {TitleRole, "title"},
            {MoodRole, "mood"},
            {ChosenRole, "chosen"},
            {PlayingRole, "playing"},
            {PreviewSymbolRole, "previewSymbol"},
            {PreviewLabelRole, "previewLabel"}};
}

}  // namespace sorvida::ui
