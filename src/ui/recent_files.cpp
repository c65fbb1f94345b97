// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recent_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace sorvida::ui {

namespace {

// Keeps a shared XBEL document up to date with what this program opens, and reads it back for
// display. Both add() and list() load the whole file into a DOM through readList(), whose empty
// optional ends either one before anything is written. add() finds or builds the bookmark for a
// URL, updates its dates and this application's entry inside it, then replaces the file; list()
// filters and sorts the bookmarks without writing. Nothing is cached between calls, so the file on
// disk is the state they share.
const QString kBookmarkNs =
    QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
// A list larger than this is not ours to rewrite (nor to read whole).
constexpr qint64 kMaxListBytes = 16 << 20;

// Converting to UTC first makes the text end in Z: 10:30 at UTC+2 is written as 08:30:00.000Z.
QString stamp(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

// The list as a document; an empty one when there is no list yet, nothing
// when there is one that is not XBEL.
std::optional<QDomDocument> readList() {
    QDomDocument doc;
    QFile file(RecentFiles::listFile());
    if (!file.exists()) {
        // The root binds the prefixes `bookmark` and `mime`, the same ones add() gives the
        // elements it creates.
        doc.setContent(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<xbel version=\"1.0\" xmlns:bookmark=\"%1\" "
                                      "xmlns:mime=\"%2\"/>")
                           .arg(kBookmarkNs, kMimeNs));
        return doc;
    }
    // The size is tested before opening, so an oversized list is not loaded. The `true` turns on
    // namespace processing; without it localName() would be empty and firstNamed() would find
    // nothing in a parsed list.
    if (file.size() > kMaxListBytes || !file.open(QIODevice::ReadOnly) ||
        !doc.setContent(&file, true) ||
        doc.documentElement().localName() != QLatin1String("xbel")) {
        return std::nullopt;
    }
    return doc;
}

// The first descendant of `parent` named `name` in namespace `ns`.
QDomElement firstNamed(const QDomElement& parent, const QString& ns, const QString& name) {
    // The search covers any depth below `parent`. When nothing matches, the null element returned
    // still answers attribute() with an empty string, so list() needs no separate test for a
    // missing type.
    const QDomNodeList found = parent.elementsByTagNameNS(ns, name);
    return found.isEmpty() ? QDomElement() : found.at(0).toElement();
}

}  // namespace

QString RecentFiles::listFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/recently-used.xbel");
}

bool RecentFiles::add(const QUrl& file, const QString& mimeType) {
    std::optional<QDomDocument> doc = readList();
    if (!doc || !file.isLocalFile()) {
        return false;
    }
    const QString now = stamp(QDateTime::currentDateTimeUtc());
    // The match below compares text, so the encoded form is used both for searching and for
    // storing: a space in the path is %20 in both.
    const QString href = QString::fromUtf8(file.toEncoded());
    QDomElement root = doc->documentElement();
    QDomElement bookmark;
    for (QDomElement b = root.firstChildElement(QStringLiteral("bookmark")); !b.isNull();
         b = b.nextSiblingElement(QStringLiteral("bookmark"))) {
        if (b.attribute(QStringLiteral("href")) == href) {
            bookmark = b;
            break;
        }
    }
    if (bookmark.isNull()) {
        bookmark = doc->createElement(QStringLiteral("bookmark"));
        bookmark.setAttribute(QStringLiteral("href"), href);
        bookmark.setAttribute(QStringLiteral("added"), now);
        QDomElement info = doc->createElement(QStringLiteral("info"));
        QDomElement metadata = doc->createElement(QStringLiteral("metadata"));
        metadata.setAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
        // The namespaced elements must come from createElementNS(), because firstNamed() looks
        // them up by namespace. That lets a bookmark built here pass the search for `applications`
        // further down, like one read from the file. The MIME type is set just here; an existing
        // bookmark keeps the one it has.
        QDomElement mime = doc->createElementNS(kMimeNs, QStringLiteral("mime:mime-type"));
        mime.setAttribute(QStringLiteral("type"), mimeType);
        metadata.appendChild(mime);
        metadata.appendChild(
            doc->createElementNS(kBookmarkNs, QStringLiteral("bookmark:applications")));
        info.appendChild(metadata);
        bookmark.appendChild(info);
        root.appendChild(bookmark);
    }
    // These dates change the document in memory alone. If the entry turns out to have no
    // `applications` element, they are dropped with it and the file stays untouched.
    bookmark.setAttribute(QStringLiteral("modified"), now);
    bookmark.setAttribute(QStringLiteral("visited"), now);
    QDomElement apps = firstNamed(bookmark, kBookmarkNs, QStringLiteral("applications"));
    if (apps.isNull()) {
        return false;  // someone else's entry in a shape we do not know: left as it is
    }
    const QString name = QCoreApplication::applicationName();
    QDomElement app;
    for (QDomElement a = apps.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
        // Comparing the local name accepts the element whatever prefix the program that wrote the
        // file chose.
        if (a.localName() == QLatin1String("application") &&
            a.attribute(QStringLiteral("name")) == name) {
            app = a;
        }
    }
    if (app.isNull()) {
        app = doc->createElementNS(kBookmarkNs, QStringLiteral("bookmark:application"));
        app.setAttribute(QStringLiteral("name"), name);
        app.setAttribute(QStringLiteral("exec"), QStringLiteral("'sorvida %u'"));
        // Starts at 0 because the shared step below adds one: a new entry ends at 1, an existing
        // count of 4 becomes 5. A count that is not a number reads as 0 and so becomes 1.
        app.setAttribute(QStringLiteral("count"), 0);
        apps.appendChild(app);
    }
    app.setAttribute(QStringLiteral("modified"), now);
    app.setAttribute(QStringLiteral("count"), app.attribute(QStringLiteral("count")).toInt() + 1);

    // The data directory may not exist yet on a fresh account. Should creating it fail, opening
    // the file below fails too and add() returns false.
    QDir().mkpath(QFileInfo(listFile()).absolutePath());
    QSaveFile out(listFile());
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    out.write(doc->toByteArray(2));
    // commit() also reports an error from the write() above, whose result is therefore not
    // checked; the old list then stays in place.
    return out.commit();
}

QList<RecentFiles::Entry> RecentFiles::list(const QString& mimeType, int most) {
    QList<Entry> entries;
    const std::optional<QDomDocument> doc = readList();
    if (!doc) {
        return entries;
    }
    const QDomElement root = doc->documentElement();
    for (QDomElement b = root.firstChildElement(QStringLiteral("bookmark")); !b.isNull();
         b = b.nextSiblingElement(QStringLiteral("bookmark"))) {
        const QDomElement mime = firstNamed(b, kMimeNs, QStringLiteral("mime-type"));
        const QUrl url(b.attribute(QStringLiteral("href")));
        // The checks on the text come first, so the disk is asked just about local files of the
        // wanted type.
        if (mime.attribute(QStringLiteral("type")) != mimeType || !url.isLocalFile() ||
            !QFileInfo(url.toLocalFile()).isFile()) {
            continue;
        }
        QDateTime used = QDateTime::fromString(b.attribute(QStringLiteral("visited")), Qt::ISODate);
        const QDateTime modified =
            QDateTime::fromString(b.attribute(QStringLiteral("modified")), Qt::ISODate);
        // The later of the two dates counts: visited at 10:00 and modified at 10:05 gives 10:05. A
        // missing or unreadable `visited` falls back to `modified`.
        if (!used.isValid() || (modified.isValid() && modified > used)) {
            used = modified;
        }
        entries.append({url, used});
    }
    // Being stable, the sort leaves entries with equal times in the order of the file.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.used > b.used; });
    // Cut after sorting, so the entries dropped are the least recently used.
    if (entries.size() > most) {
        entries.resize(most);
    }
    return entries;
}

}  // namespace sorvida::ui
