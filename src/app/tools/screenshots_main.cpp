// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// ombrel-screenshots: renders every screen that exists in one look and one window size, against a
// throwaway data folder filled with sample notes, and writes one PNG per screen.
//   ombrel-screenshots OUT_DIR light|dark WIDTHxHEIGHT
#include "session_store.h"
#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "services/notes_repo.h"
#include "services/profile_store.h"
#include "shell/startup.h"
#include "shell/system_appearance.h"
#include "util/errors.h"
#include "util/files.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickStyle>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The flags default to false, so a sample's initialiser can stop after the last field it sets. The
// photo note reaches image only by writing both flags before it.
struct SampleNote {
    const char* title;
    const char* body;
    QStringList tags;
    bool favorite = false;
    bool trashed = false;
    bool image = false;
};

// A small evening-sky picture for the note that shows an image on its card.
QByteArray samplePicture()
{
    // The canvas is 640 by 200. A three-stop vertical gradient fills it, and a dark polygon along
    // the bottom edge forms a ridge.
    QImage image(640, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(0x2B, 0x1A, 0x6A));
    sky.setColorAt(0.6, QColor(0xB8, 0x6B, 0xC8));
    sky.setColorAt(1, QColor(0xFF, 0xB8, 0x7A));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0x14, 0x14, 0x1C));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({{0, 200}, {0, 150}, {120, 120}, {260, 160}, {400, 110}, {520, 150}, {640, 130}, {640, 200}}));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded to PNG in memory because addImageToNote takes bytes and an extension,
    // not a path.
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs before the services start and writes straight into the data folder through its own
// NotesRepo and ProfileStore, so the started application loads these notes and the stored theme
// choice as on any start.
void writeSamples(const QString& dataDir, ThemeChoice theme)
{
    // Nine notes: two favourites, one with a picture, two that go to the trash and one without
    // tags.
    const QList<SampleNote> samples = {
        {"Veckoplanering",
         "Måndag: skissa nya kortet.\nTisdag: genomgång med teamet.\nFredag: release.",
         {"arbete", "planering"},
         true},
        {"Recept: Kanelbullar",
         "Deg: mjölk, smör, jäst, socker, mjöl.\nFyllning: smör, socker, kanel.",
         {"recept", "bak"},
         false},
        {"Läslista", "- Tystnaden\n- Utvandrarna\n- Doktor Glas", {"böcker"}, false},
        {"Idéer för sommaren",
         "Cykla runt Vättern, paddla i Stockholms skärgård, besöka Gotland.",
         {"resor", "sommar", "idéer", "familj"},
         true},
        {"Möte med designteamet",
         "Beslut: violett accent, Inter överallt, mörkt läge som standard på kvällen.",
         {"arbete"},
         false},
        {"Kvällspromenad vid Skeppsholmen",
         "Ljuset över vattnet vid halv nio. Ta med stativet nästa gång och prova längre slutartider.",
         {"foto", "stockholm"},
         false,
         false,
         true},
        {"Kodgranskning: synk",
         "Kolla att borttagna anteckningar inte kommer tillbaka efter en pull. Lägg till test för tomma taggar.",
         {"kod", "arbete"},
         false},
        {"Inköpslista", "Mjölk, ägg, kardemumma, smör, äpplen.", {}, false, true},
        {"Gamla mötesanteckningar", "Punkter från förra kvartalet.", {"arbete"}, false, true},
    };
    NotesRepo repo(dataDir);
    repo.init();
    for (const SampleNote& sample : samples) {
        // Title, body, tags and favourite are set before the single save. The picture is added
        // afterwards, and the move to the trash comes last, after the note holds all its content.
        const NotePtr note = repo.create();
        repo.rename(note, QString::fromUtf8(sample.title));
        note->setBody(QString::fromUtf8(sample.body));
        note->tags = sample.tags;
        note->favorite = sample.favorite;
        repo.save(note);
        if (sample.image)
            repo.addImageToNote(note, samplePicture(), QStringLiteral("png"));
        if (sample.trashed)
            repo.moveToTrash(note);
    }
    // A conflict copy of the first note, as sync makes one, and a file another program wrote that
    // is no text.
    const NoteList all = repo.all();
    // The result is dereferenced without a check against the end, so the first sample's title must
    // stay exactly as written above.
    const NotePtr planned
        = *std::find_if(all.cbegin(), all.cend(), [](const NotePtr& note) { return note->title == u"Veckoplanering"; });
    const NotePtr copy = repo.create();
    repo.rename(copy, planned->title + QStringLiteral(" (konflikt 2026-12-17 09.14)"));
    copy->setBody(QStringLiteral("Måndag: skissa nya kortet.\nTisdag: genomgång med kunden."));
    copy->tags = planned->tags;
    // conflictOf links the copy to the original's id. This copy is what the conflicts filter shows
    // later, in dashboard-conflicts.png.
    copy->conflictOf = planned->id;
    repo.save(copy);
    // Written with files::writeAtomically beside the repo's notes, so the repo never created it as
    // a note of its own.
    files::writeAtomically(QDir(dataDir).filePath(QStringLiteral("notes/export-från-annan-app.md")),
                           QByteArray("---\ntitle: \xff\xfe\n---\n"));
    ProfileStore profiles(Profile::empty(), dataDir);
    Profile::Changes changes;
    changes.themeChoice = theme;
    // The profile is the empty one with only the theme choice changed, so the application starts
    // in the requested look.
    profiles.save(Profile::empty().copyWith(changes));
}

void grab(QQuickWindow& window, const QString& path)
{
    // A failed save throws, and main turns that into exit code 1. Each written path goes to stdout
    // on its own line.
    if (!window.grabWindow().save(path))
        throw OmbrelError(QStringLiteral("Cannot write %1").arg(path));
    std::printf("%s\n", qPrintable(path));
}

void wait(int ms)
{
    // A nested event loop, unlike a plain sleep, keeps animations, timers and QML bindings running
    // while the tool waits.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the event loop run until the condition holds; throws after ten seconds.
template<typename Condition>
void waitUntil(Condition condition, const char* what)
{
    // Polls every 20 ms. The condition is checked at 0, 20, 40 and so on; once waited reaches
    // 10020, which is over 10000, it throws. That is about ten seconds plus the time the checks
    // take.
    for (int waited = 0; !condition(); waited += 20) {
        if (waited > 10000)
            throw OmbrelError(QStringLiteral("Timed out waiting for %1").arg(QLatin1String(what)));
        wait(20);
    }
}

// Opens a screen of the Ombrel module on top through the root view's navigation.
void pushScreen(QObject& navigation, const QString& file)
{
    // Evaluated in the navigation's QML context with the navigation as scope object, so push
    // resolves to its method. For example, "settings/SettingsScreen.qml" becomes
    // qrc:/qt/qml/Ombrel/settings/SettingsScreen.qml. Callers wait for the transition themselves.
    QQmlExpression push(qmlContext(&navigation), &navigation, QStringLiteral("push(\"qrc:/qt/qml/Ombrel/%1\")").arg(file));
    push.evaluate();
    if (push.hasError())
        throw OmbrelError(push.error().toString());
}

QObject* child(QObject& root, const QString& name)
{
    // findChild searches every descendant by objectName. Throwing here makes a renamed QML object
    // end the run with its name instead of a null pointer.
    QObject* found = root.findChild<QObject*>(name);
    if (!found)
        throw OmbrelError(QStringLiteral("No item named %1").arg(name));
    return found;
}

// The dashboard while searching, in the trash and, in a narrow window, with the drawer open.
void grabDashboardViews(QQuickWindow& window, AppState& state, const QString& stem)
{
    QObject* search = child(window, QStringLiteral("searchField"));
    // The field's text and the state's query are both set directly: the field shows the typed
    // word, and the state filters the notes.
    search->setProperty("text", QStringLiteral("kanel"));
    state.setQuery(QStringLiteral("kanel"));
    wait(400);
    grab(window, stem + QStringLiteral("dashboard-search.png"));
    search->setProperty("text", QString());
    // Filters are cleared between views, so each picture shows one filter on its own.
    state.clearFilters();
    state.openTrash();
    wait(400);
    grab(window, stem + QStringLiteral("dashboard-trash.png"));
    state.clearFilters();
    state.toggleConflictsFilter();
    wait(400);
    grab(window, stem + QStringLiteral("dashboard-conflicts.png"));
    state.clearFilters();
    QObject* unreadable = child(window, QStringLiteral("unreadableFilesSheet"));
    // open and close are called by name on the QML sheet. The 600 ms wait lets it finish opening
    // before the grab.
    QMetaObject::invokeMethod(unreadable, "open");
    wait(600);
    grab(window, stem + QStringLiteral("dashboard-unreadable.png"));
    QMetaObject::invokeMethod(unreadable, "close");
    wait(300);
    // The keyboard's walk through the grid, standing on the second card.
    QObject* grid = child(window, QStringLiteral("notesGrid"));
    QMetaObject::invokeMethod(grid, "forceActiveFocus");
    // The grid gets focus first and then index 1, so the second card is the one marked as current.
    grid->setProperty("currentIndex", 1);
    wait(300);
    grab(window, stem + QStringLiteral("dashboard-keyboard.png"));
    // Moves focus from the grid back to the screen before the remaining views.
    QMetaObject::invokeMethod(child(window, QStringLiteral("dashboardScreen")), "forceActiveFocus");
    // The drawer picture exists only for windows under 760 pixels wide. A 400x800 run writes
    // dashboard-drawer.png; a 1280x800 run does not look for the drawer at all.
    if (window.width() < 760) {
        QObject* drawer = child(window, QStringLiteral("sidebarDrawer"));
        QMetaObject::invokeMethod(drawer, "open");
        wait(600);
        grab(window, stem + QStringLiteral("dashboard-drawer.png"));
        QMetaObject::invokeMethod(drawer, "close");
        wait(600);
    }
    wait(300);
}

// A picture to attach: a sky, a low sun and two rows of hills in the given colours.
QString writeLandscape(const QString& dir, const QString& name, QColor sky, QColor sun, QColor hills)
{
    QImage image(1200, 720, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient air(0, 0, 0, image.height());
    // The gradient runs from a lighter sky at the top to a slightly darker one at the bottom.
    air.setColorAt(0, sky.lighter(130));
    air.setColorAt(1, sky.darker(110));
    painter.fillRect(image.rect(), air);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(840, 330), 110, 110);
    // Draws two ridges, with bases at 470 and 580, each shaped by two sines. Points run every 40
    // pixels from 0 to 1200, which is 31 points. At x = 0 the back ridge sits at 470, and the
    // front one at 580 − 30·sin 1 ≈ 554.8. The front ridge is drawn second, in the darker base
    // colour.
    for (int row = 0; row < 2; ++row) {
        QPainterPath ridge(QPointF(0, 720));
        const qreal base = 470 + row * 110;
        for (int x = 0; x <= 1200; x += 40)
            ridge.lineTo(x, base - 60 * std::sin(x / (170.0 + row * 90)) - 30 * std::sin(x / 53.0 + row));
        ridge.lineTo(1200, 720);
        painter.setBrush(row == 0 ? hills.lighter(125) : hills);
        painter.drawPath(ridge);
    }
    painter.end();
    const QString path = QDir(dir).filePath(name);
    if (!image.save(path))
        throw OmbrelError(QStringLiteral("Cannot write %1").arg(path));
    return path;
}

// Opens the editor for one note on top of the dashboard and waits until it stands still.
QObject* pushEditor(QObject& navigation, const QString& noteId)
{
    // The note id goes in as the screen's initial noteId property.
    QQmlExpression push(qmlContext(&navigation), &navigation,
                        QStringLiteral("push(\"qrc:/qt/qml/Ombrel/editor/EditorScreen.qml\", { noteId: \"%1\" })").arg(noteId));
    push.evaluate();
    if (push.hasError())
        throw OmbrelError(push.error().toString());
    // Waits until the top item is the editor and the navigation is no longer busy, then 150 ms
    // more before grabbing.
    waitUntil(
        [&navigation] {
            const auto* current = navigation.property("currentItem").value<QObject*>();
            return current && current->objectName() == u"editorScreen" && !navigation.property("busy").toBool();
        },
        "the editor");
    wait(150);
    // Returns the editor item, so callers can reach its children and call its methods.
    return navigation.property("currentItem").value<QObject*>();
}

// Closes the top screen and waits until the one below stands still.
void popAndSettle(QObject& navigation)
{
    QQmlExpression pop(qmlContext(&navigation), &navigation, QStringLiteral("pop()"));
    pop.evaluate();
    if (pop.hasError())
        throw OmbrelError(pop.error().toString());
    // Only waits for the transition to end; it does not check which screen is now on top.
    waitUntil([&navigation] { return !navigation.property("busy").toBool(); }, "the screen to close");
}

// The editor empty, with tags, with images and while files are dragged over it.
void grabEditor(QQuickWindow& window, QObject& navigation, NotesRepo& repo, const QString& stem)
{
    // The empty note is created in the repo and stays there until the final loop in main deletes
    // every note.
    const NotePtr empty = repo.create();
    pushEditor(navigation, empty->id);
    grab(window, stem + QStringLiteral("editor-empty.png"));
    popAndSettle(navigation);

    const NoteList notes = repo.all();
    // Picks the note with the most tags; ties go to the first. Among the samples this is the one
    // with four tags.
    const NotePtr tagged = *std::max_element(notes.begin(), notes.end(),
                                             [](const NotePtr& a, const NotePtr& b) { return a->tags.size() < b->tags.size(); });
    pushEditor(navigation, tagged->id);
    grab(window, stem + QStringLiteral("editor-tags.png"));
    popAndSettle(navigation);

    QTemporaryDir pictures;
    const NotePtr illustrated = repo.create();
    repo.rename(illustrated, QStringLiteral("Fjällvandring i augusti"));
    illustrated->setBody(QStringLiteral(
        "Abisko → Nikkaluokta, sex dagar.\n\nPacka: tält, stormkök, regnställ, kartor.\nBilderna från förra året ligger nedan."));
    illustrated->tags = {QStringLiteral("resor"), QStringLiteral("fjäll")};
    repo.save(illustrated);
    repo.addImageToNoteFromPath(illustrated,
                                writeLandscape(pictures.path(), QStringLiteral("kebnekaise.png"), QColor(0xFF8EC5FC),
                                               QColor(0xFFFFD27F), QColor(0xFF3E6B5A)));
    repo.addImageToNoteFromPath(
        illustrated,
        writeLandscape(pictures.path(), QStringLiteral("kväll.png"), QColor(0xFFB490E8), QColor(0xFFFF9E7A), QColor(0xFF2E2A55)));
    QObject* editor = pushEditor(navigation, illustrated->id);
    QObject* scroller = child(*editor, QStringLiteral("editorScroller"));
    // Scrolls the editor 220 pixels down for the images picture, then back to the top for the next
    // one.
    scroller->setProperty("contentY", 220);
    wait(150);
    grab(window, stem + QStringLiteral("editor-images.png"));
    scroller->setProperty("contentY", 0);
    // Setting dragging directly shows the drop state without a real drag.
    editor->setProperty("dragging", true);
    wait(150);
    grab(window, stem + QStringLiteral("editor-dragging.png"));
    editor->setProperty("dragging", false);
    // Without a desktop platform theme the image picker is Qt's own dialog, in the application's colours.
    QMetaObject::invokeMethod(editor, "_pickImages");
    wait(600);
    grab(window, stem + QStringLiteral("editor-picker.png"));
    // reject closes the picker without choosing anything.
    QMetaObject::invokeMethod(child(*editor, QStringLiteral("imagePicker")), "reject");
    wait(300);
    popAndSettle(navigation);
}

// A note with every kind of Markdown, read and then written: the reading view, and the highlighting
// of the editing view.
void grabReading(QQuickWindow& window, QObject& navigation, NotesRepo& repo, const QString& stem)
{
    QTemporaryDir pictures;
    const NotePtr note = repo.create();
    repo.rename(note, QStringLiteral("Packlista för fjällen"));
    // The returned string becomes the first image's target through %1 in the Markdown below.
    const QString picture = repo.addImageToNoteFromPath(
        note,
        writeLandscape(pictures.path(), QStringLiteral("fjall.png"), QColor(0xFF8EC5FC), QColor(0xFFFFD27F), QColor(0xFF3E6B5A)));
    // The body covers headings, emphasis, a link, a hashtag, nested task lists, inline code, a
    // table with column alignments, a quote, a fenced block, a local and a remote image, a rule
    // and strikethrough.
    note->setBody(
        QStringLiteral(
            "# Inför resan\n\nSex dagar från **Abisko** till *Nikkaluokta*. Se [STF:s "
            "leder](https://www.svenskaturistforeningen.se) "
            "och #fjäll-planen.\n\n## Att packa\n\n- [x] Tält och stormkök\n- [ ] Regnställ\n  - [ ] byxor\n  - [x] jacka\n"
            "- [ ] Kartor `BD6`\n\n| Dag | Sträcka | km |\n|:--|:--|--:|\n| 1 | Abisko – Abiskojaure | 15 |\n"
            "| 2 | Abiskojaure – Alesjaure | 20 |\n\n> Väder slår plan. Vänd hellre en dag för tidigt.\n\n"
            "```sh\nrsync -a bilder/ backup/\n```\n\n![Kebnekaise](%1)\n\n![karta](https://example.com/karta.png)\n\n---\n\n"
            "~~Bokade tåget~~ Bokat!\n")
            .arg(picture));
    repo.save(note);
    QObject* editor = pushEditor(navigation, note->id);
    // The first call switches to the reading view; the second call later switches back to editing.
    QMetaObject::invokeMethod(editor, "_toggleReading");
    wait(300);
    grab(window, stem + QStringLiteral("editor-reading.png"));
    QObject* scroller = child(*editor, QStringLiteral("editorScroller"));
    // contentY = contentHeight − height scrolls to the end. For example, content 2400 tall in a
    // 700-high view gives 1700.
    scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->property("height").toReal());
    wait(150);
    grab(window, stem + QStringLiteral("editor-reading-end.png"));
    scroller->setProperty("contentY", 0);
    QMetaObject::invokeMethod(editor, "_toggleReading");
    wait(300);
    grab(window, stem + QStringLiteral("editor-highlighting.png"));
    popAndSettle(navigation);
}

// A stand-in backend for the login screen's pictures: every request is answered with an empty
// object, so a code is "sent" and every code is refused for want of a session.
class AcceptingBackend : public QObject {
public:
    AcceptingBackend()
    {
        // Listening without a port lets the system pick a free one on loopback; url() reads it
        // back through serverPort.
        if (!_server.listen(QHostAddress::LocalHost))
            throw OmbrelError(QStringLiteral("Cannot listen on 127.0.0.1: %1").arg(_server.errorString()));
        connect(&_server, &QTcpServer::newConnection, this, &AcceptingBackend::answer);
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()); }

private:
    void answer()
    {
        // Takes every pending connection. Each socket deletes itself once it disconnects.
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // Waits for the blank line that ends the headers. The request itself is never
                // parsed, so every path gets the same two-byte JSON object, followed by a close.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                              "Connection: close\r\n\r\n{}");
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer _server;
};

QQuickItem* item(QObject& root, const QString& name)
{
    // qobject_cast gives null for a non-visual object, which is refused here.
    auto* found = qobject_cast<QQuickItem*>(child(root, name));
    if (!found)
        throw OmbrelError(QStringLiteral("%1 is not an item").arg(name));
    return found;
}

// The top bar in every sync state, one under the other, then the account sheet while in sync and
// after a failure.
void grabSyncStates(QQuickWindow& window, const QString& stem)
{
    QObject* indicator = child(window, QStringLiteral("syncIndicator"));
    QQuickItem* bar = item(window, QStringLiteral("topBar"));
    // The bar's rectangle is mapped to scene coordinates and rounded outward to whole pixels, so
    // the same area can be cut from each window grab.
    const QRect area = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).toAlignedRect();
    // The strip is five bar heights tall, and status takes the integers 0 to 4, each drawn at
    // height × status. A 56-pixel bar gives a 280-pixel image, with status 3 at y = 168.
    QImage states(area.width(), area.height() * 5, QImage::Format_RGB32);
    QPainter painter(&states);
    for (int status = 0; status < 5; ++status) {
        indicator->setProperty("status", status);
        wait(300);
        painter.drawImage(0, area.height() * status, window.grabWindow().copy(area));
    }
    painter.end();
    const QString path = stem + QStringLiteral("sync-states.png");
    if (!states.save(path))
        throw OmbrelError(QStringLiteral("Cannot write %1").arg(path));
    std::printf("%s\n", qPrintable(path));

    QObject* sheet = child(*indicator, QStringLiteral("accountSheet"));
    // Being signed in makes the tap open the account sheet. Signed out, the same tap opens the
    // login screen, as grabLogin relies on.
    indicator->setProperty("signedIn", true);
    indicator->setProperty("status", int(SyncStatus::Idle));
    sheet->setProperty("email", QStringLiteral("ada@example.org"));
    QMetaObject::invokeMethod(indicator, "_onTap");
    wait(600);
    grab(window, stem + QStringLiteral("account-sheet.png"));
    indicator->setProperty("status", int(SyncStatus::Error));
    sheet->setProperty("lastError", QStringLiteral("Servern svarade inte inom 20 sekunder"));
    wait(300);
    grab(window, stem + QStringLiteral("account-sheet-error.png"));
    indicator->setProperty("status", int(SyncStatus::Idle));
    sheet->setProperty("conflictCount", 2);
    sheet->setProperty("problems",
                       QStringList{QStringLiteral("Reseplan: servern avvisade anteckningen (status 413)"),
                                   QStringLiteral("1 rad från servern kunde inte läsas")});
    sheet->setProperty("folderHeldFor", QStringLiteral("grace@example.org"));
    wait(300);
    grab(window, stem + QStringLiteral("account-sheet-problems.png"));
    QMetaObject::invokeMethod(sheet, "close");
    wait(600);
    // Leaves the indicator signed out and offline, so the tap in grabLogin leads to the login
    // screen.
    indicator->setProperty("signedIn", false);
    indicator->setProperty("status", int(SyncStatus::Offline));
}

// The login screen with an address typed, at the code stage, and after a refused code.
void grabLogin(QQuickWindow& window, QObject& navigation, const QString& stem)
{
    QMetaObject::invokeMethod(child(window, QStringLiteral("syncIndicator")), "_onTap");
    waitUntil(
        [&navigation] {
            const auto* current = navigation.property("currentItem").value<QObject*>();
            return current && current->objectName() == u"loginScreen" && !navigation.property("busy").toBool();
        },
        "the login screen");
    QObject* login = navigation.property("currentItem").value<QObject*>();
    // The QML address and code properties are set directly instead of typing.
    login->setProperty("_emailCtl", QStringLiteral("ada@example.org"));
    wait(150);
    grab(window, stem + QStringLiteral("login-email.png"));
    // The request reaches AcceptingBackend, whose empty reply lets the code field appear.
    QMetaObject::invokeMethod(login, "_sendCode");
    QObject* codeField = child(*login, QStringLiteral("codeField"));
    waitUntil([codeField] { return codeField->property("visible").toBool(); }, "the code stage");
    login->setProperty("_codeCtl", QStringLiteral("482913"));
    wait(150);
    grab(window, stem + QStringLiteral("login-code.png"));
    // The same empty reply carries no session, so the code is refused and the error box becomes
    // visible.
    QMetaObject::invokeMethod(login, "_verifyCode");
    QObject* errorBox = child(*login, QStringLiteral("errorBox"));
    waitUntil([errorBox] { return errorBox->property("visible").toBool(); }, "the login error");
    wait(150);
    grab(window, stem + QStringLiteral("login-error.png"));
    popAndSettle(navigation);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    // A fixed Basic style keeps the pictures independent of the platform's own control style.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const QStringList args = QGuiApplication::arguments();
    // Needs exactly three arguments after the program name; otherwise theme stays empty and the
    // usage line is printed.
    const std::optional<ThemeChoice> theme = args.size() == 4 ? themeChoiceFromName(args[2]) : std::nullopt;
    // "1280x800" splits into two parts. A size without an x gives one part and is refused.
    const QStringList size = args.size() == 4 ? args[3].split(u'x') : QStringList();
    if (!theme || size.size() != 2) {
        std::fprintf(stderr, "usage: ombrel-screenshots OUT_DIR light|dark WIDTHxHEIGHT\n");
        // Exit codes: 2 for wrong usage, 1 for a thrown OmbrelError, 0 when every picture is
        // written.
        return 2;
    }
    try {
        // The throwaway data folder is removed when the try block ends.
        QTemporaryDir dataDir;
        // Samples are written before startServices, so they are loaded as the existing notes.
        writeSamples(dataDir.path(), *theme);
        loadBundledFonts();
        AcceptingBackend backend;
        Services services
            = startServices(dataDir.path(), {BackendConfig::make(backend.url(), {}), std::make_unique<RunOnlySessionStore>()});
        services.notesLoading->waitAndHandOver();
        SystemAppearance appearance;
        AppTheme appTheme(appearance, *theme);
        QQmlApplicationEngine engine;
        QQuickWindow* window = &showRootView(engine, services, appTheme);
        // The size from the command line is applied to the window.
        window->resize(size[0].toInt(), size[1].toInt());
        // The stem is OUT_DIR/look-size-. For example, "out", "dark" and "1280x800" give
        // out/dark-1280x800-, so the first dashboard picture is out/dark-1280x800-dashboard.png.
        const QString stem = QDir(args[1]).filePath(QStringLiteral("%1-%2-").arg(args[2], args[3]));

        // The intro halfway through its loading line, then the dashboard once the fade has ended.
        QObject* intro = child(*window, QStringLiteral("introScreen"));
        // The intro is grabbed once its clock reaches 0.5; _goNext then leaves it without waiting
        // for its end.
        waitUntil([intro] { return intro->property("clock").toReal() >= 0.5; }, "the intro's loading line");
        grab(*window, stem + QStringLiteral("intro.png"));
        QMetaObject::invokeMethod(intro, "_goNext");
        QObject* navigation = child(*window, QStringLiteral("navigation"));
        waitUntil(
            [navigation] {
                const auto* current = navigation->property("currentItem").value<QObject*>();
                return current && current->objectName() == u"dashboardScreen" && !navigation->property("busy").toBool();
            },
            "the dashboard");
        wait(100);
        grab(*window, stem + QStringLiteral("dashboard.png"));
        grabDashboardViews(*window, *services.state, stem);
        grabSyncStates(*window, stem);
        // Must follow grabSyncStates, which leaves the indicator signed out so the tap opens the
        // login screen.
        grabLogin(*window, *navigation, stem);

        // The settings screen as it opens, then scrolled to the git card after an init and a commit.
        pushScreen(*navigation, QStringLiteral("settings/SettingsScreen.qml"));
        waitUntil(
            [navigation] {
                const auto* current = navigation->property("currentItem").value<QObject*>();
                return current && current->objectName() == u"settingsScreen" && !navigation->property("busy").toBool();
            },
            "the settings screen");
        wait(100);
        grab(*window, stem + QStringLiteral("settings.png"));
        QObject* settings = navigation->property("currentItem").value<QObject*>();
        // Fills the name, git author and git email fields before git init and commit. Each step
        // waits until _gitOutput starts with its expected prefix.
        settings->setProperty("_nameCtl", QStringLiteral("Ada Lovelace"));
        settings->setProperty("_gitAuthorCtl", QStringLiteral("Ada Lovelace"));
        settings->setProperty("_gitEmailCtl", QStringLiteral("ada@example.org"));
        QMetaObject::invokeMethod(settings, "_gitInit");
        waitUntil([settings] { return settings->property("_gitOutput").toString().startsWith(u"Repo"); }, "git init");
        QMetaObject::invokeMethod(settings, "_gitCommit");
        waitUntil([settings] { return settings->property("_gitOutput").toString().startsWith(u"["); }, "git commit");
        QObject* scroller = child(*settings, QStringLiteral("settingsScroller"));
        // Scrolls the settings to the end, where the git card is.
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->property("height").toReal());
        wait(4500);
        grab(*window, stem + QStringLiteral("settings-git.png"));

        // The editor, opened from the dashboard.
        popAndSettle(*navigation);
        grabEditor(*window, *navigation, *services.repo, stem);
        grabReading(*window, *navigation, *services.repo, stem);

        // The dashboard once every note is gone.
        for (const NotePtr& note : services.repo->all())
            services.repo->permanentDelete(note);
        wait(400);
        grab(*window, stem + QStringLiteral("dashboard-empty.png"));
        return 0;
    } catch (const OmbrelError& error) {
        std::fprintf(stderr, "ombrel-screenshots: %s\n", qPrintable(error.message()));
        return 1;
    }
}
