// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The note subcommands of ombrel-cli: everything goes through NotesRepo, so the files written
// here are exactly the files the application writes.
#include "cli_command.h"

#include "markdown/note_export.h"
#include "models/note_document.h"
#include "services/folder_search.h"
#include "services/note_filter.h"
#include "services/notes_repo.h"
#include "services/tag_index.h"
#include "util/errors.h"
#include "util/files.h"
#include "util/text.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

namespace {

// Parses the arguments of one subcommand; positional arguments must number exactly `positional`
// (or at most, when `upTo` is set).
class Arguments {
public:
    // The command name is put first because QCommandLineParser::parse takes the first element as
    // the program name. A parse failure, such as an unknown option or a missing value, becomes a
    // UsageError.
    Arguments(const QString& command, const QList<QCommandLineOption>& options, const QStringList& args)
    {
        _parser.addOptions(options);
        if (!_parser.parse(QStringList{command} + args))
            throw UsageError{_parser.errorText()};
    }
    bool isSet(const QString& name) const { return _parser.isSet(name); }
    QString value(const QString& name) const { return _parser.value(name); }
    QStringList values(const QString& name) const { return _parser.values(name); }
    // The count must match exactly: "show a b" gives two where one is wanted and fails. Calling it
    // with 0 just rejects stray arguments.
    QStringList positional(qsizetype count) const
    {
        const QStringList given = _parser.positionalArguments();
        if (given.size() != count)
            throw UsageError{QStringLiteral("Fel antal argument")};
        return given;
    }

private:
    QCommandLineParser _parser;
};

// The name doubles as option name, description and value name, so the option expects a value.
// flagOption's takes none.
QCommandLineOption valueOption(const QString& name) { return QCommandLineOption(name, name, name); }
QCommandLineOption flagOption(const QString& name) { return QCommandLineOption(name); }

// Opening goes through context.notes(), so the first OpenRepo of a note-changing command also
// fires the sync hook. note() turns an unknown id into an OmbrelError, which is exit code 1.
class OpenRepo {
public:
    explicit OpenRepo(CliContext& context) : repo(context.notes()) {}

    NotePtr note(const QString& id) const
    {
        NotePtr found = repo.byId(id);
        if (!found)
            throw OmbrelError(QStringLiteral("Ingen anteckning har id %1").arg(id));
        return found;
    }

    NotesRepo& repo;
};

// The listing commands name on stderr each note file they passed over, so no note goes missing
// without a word.
void reportUnreadable(CliContext& c, const QList<UnreadableFile>& unreadable)
{
    for (const UnreadableFile& file : unreadable)
        c.err << "Kunde inte läsa " << file.path << ": " << file.reason << '\n';
    // Flushed before the listing is written to stdout, so these lines come ahead of it when both
    // streams share a terminal.
    c.err.flush();
}

void printNotes(CliContext& c, const NoteList& notes)
{
    for (const NotePtr& note : notes)
        c.out << note->id << '\t' << note->title << '\n';
}

int list(CliContext& c, const QStringList& args)
{
    const Arguments a(QStringLiteral("list"),
                      {flagOption("trash"), flagOption("favorites"), valueOption("tag"), valueOption("query")}, args);
    a.positional(0);
    NoteFilter filter;
    filter.showTrash = a.isSet("trash");
    filter.favoritesOnly = a.isSet("favorites");
    // The tag filter is set only when --tag is given. An unset --query gives an empty query.
    if (a.isSet("tag"))
        filter.activeTag = a.value("tag");
    filter.query = a.value("query");
    // list reads the note files through notesFolder(), without opening the repository.
    const LoadedNotes found = FolderSearch::search(c.notesFolder(), filter);
    reportUnreadable(c, found.unreadable);
    printNotes(c, found.notes);
    return 0;
}

int search(CliContext& c, const QStringList& args)
{
    NoteFilter filter;
    // search takes exactly one positional text and no options, and prints the matches as list
    // does.
    filter.query = Arguments(QStringLiteral("search"), {}, args).positional(1).first();
    const LoadedNotes found = FolderSearch::search(c.notesFolder(), filter);
    reportUnreadable(c, found.unreadable);
    printNotes(c, found.notes);
    return 0;
}

int tags(CliContext& c, const QStringList& args)
{
    Arguments(QStringLiteral("tags"), {}, args).positional(0);
    // The tag counts need only each note's tags, so the files are read without their bodies.
    const LoadedNotes read = FolderSearch::notesWithoutBodies(c.notesFolder());
    reportUnreadable(c, read.unreadable);
    TagIndex index;
    index.rebuild(read.notes);
    for (const TagSummary& summary : index.summaries())
        c.out << summary.tag << '\t' << summary.count << '\n';
    return 0;
}

int show(CliContext& c, const QStringList& args)
{
    const Arguments a(QStringLiteral("show"), {flagOption("json")}, args);
    const QString target = a.positional(1).first();
    // An argument naming an existing file is read straight from that file, even outside the data
    // folder. Otherwise it is taken as an id and looked up in the opened repository.
    const Note note
        = QFileInfo(target).isFile() ? NotesRepo::readNoteFile(QFileInfo(target).absoluteFilePath()) : *OpenRepo(c).note(target);
    if (a.isSet("json")) {
        // --json prints the note's sync JSON with an added "preview" field. Without it the note's
        // full file text is printed.
        OrderedJsonObject document = note_document::toSyncJson(note);
        document.insert(QStringLiteral("preview"), note.preview());
        c.out << document.toJson() << '\n';
    } else {
        c.out << note.toFileString();
    }
    return 0;
}

// The note as one HTML file, to stdout or written whole to --out.
int exportHtml(CliContext& c, const QStringList& args)
{
    const Arguments a(QStringLiteral("export"), {valueOption("out"), flagOption("remote-images")}, args);
    const QString id = a.positional(1).first();
    OpenRepo open(c);
    // The export is given the repository's notes and attachments folders, and whether remote
    // images are allowed by --remote-images.
    const markdown::ExportOptions options{
        .notesDir = open.repo.notesDir(), .attachmentsDir = open.repo.attachmentsDir(), .remoteImages = a.isSet("remote-images")};
    const QByteArray html = markdown::exportNote(*open.note(id), options);
    if (a.isSet("out"))
        files::writeAtomically(a.value("out"), html);
    else
        c.out << QString::fromUtf8(html);
    return 0;
}

QString readBody(const QString& body)
{
    // Only "-" means standard input. Any other value is the body text itself, so a body of just
    // "-" cannot be given directly.
    if (body != u"-")
        return body;
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw OmbrelError(QStringLiteral("Kan inte läsa standard in"));
    // At most one byte past the limit, so that endless input ends here too; a pipe gives it in pieces.
    QByteArray bytes;
    // Each read asks only for what is left up to one byte past the limit. If the limit were 10
    // with 4 bytes read, the next read asks for at most 7. Reaching 11 ends the loop and fails the
    // size check below.
    while (bytes.size() <= Note::maxFileBytes) {
        const QByteArray piece = in.read(Note::maxFileBytes + 1 - bytes.size());
        // An empty read means the input has ended.
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > Note::maxFileBytes)
        throw OmbrelError(
            QStringLiteral("Texten på standard in är större än gränsen på %1 för en anteckning").arg(Note::maxFileSizeText()));
    const std::optional<QString> text = files::decodeUtf8(bytes);
    // Bytes that do not decode as UTF-8 fail the command rather than being read with replacement
    // characters.
    if (!text)
        throw OmbrelError(QStringLiteral("Standard in är inte UTF-8-text"));
    return *text;
}

int create(CliContext& c, const QStringList& args)
{
    const Arguments a(QStringLiteral("new"), {valueOption("title"), valueOption("tag"), valueOption("body")}, args);
    a.positional(0);
    // The body is read before the repository is opened. Bad input therefore fails before the
    // repository opens and its sync hook runs.
    const QString body = a.isSet("body") ? readBody(a.value("body")) : QString();
    Note draft;
    const QString title = text::trimmed(a.value("title")).toString();
    // A missing or blank --title becomes "Untitled".
    draft.title = title.isEmpty() ? QStringLiteral("Untitled") : title;
    // Empty tags are skipped and repeats kept once, in the order given: "--tag a --tag a --tag b"
    // gives a, b.
    for (const QString& tag : a.values("tag")) {
        if (!tag.isEmpty() && !draft.tags.contains(tag))
            draft.tags.append(tag);
    }
    draft.setBody(body);
    OpenRepo open(c);
    // create takes the draft and returns the stored note, whose id is printed.
    c.out << open.repo.create(std::move(draft))->id << '\n';
    return 0;
}

// Changes a note as the editor does: the body and tags saved, a new title also renames the file.
int edit(CliContext& c, const QStringList& args)
{
    const Arguments a(QStringLiteral("edit"),
                      {valueOption("title"), valueOption("body"), valueOption("add-tag"), valueOption("remove-tag")}, args);
    const QString id = a.positional(1).first();
    const QString title = text::trimmed(a.value("title")).toString();
    // Unlike new, an explicitly blank title here is a usage error rather than "Untitled".
    if (a.isSet("title") && title.isEmpty())
        throw UsageError{QStringLiteral("Titeln får inte vara tom")};
    // As in create, standard input is read before the repository opens.
    const std::optional<QString> body = a.isSet("body") ? std::optional(readBody(a.value("body"))) : std::nullopt;
    OpenRepo open(c);
    const NotePtr note = open.note(id);
    if (body)
        note->onBodyEdited(*body);
    QStringList tags = note->tags;
    // Additions run before removals, so a tag given to both --add-tag and --remove-tag ends up
    // removed.
    for (const QString& tag : a.values("add-tag")) {
        if (!tag.isEmpty() && !tags.contains(tag))
            tags.append(tag);
    }
    for (const QString& tag : a.values("remove-tag"))
        tags.removeAll(tag);
    note->tags = tags;
    // A non-empty title that differs from the current one goes through rename. An unchanged or
    // omitted title saves instead.
    if (!title.isEmpty() && title != note->title)
        open.repo.rename(note, title);
    else
        open.repo.save(note);
    return 0;
}

// A subcommand that takes one note id and runs one repository operation on it.
CliCommand noteOperation(const QString& name, const QString& summary, void (NotesRepo::*operation)(const NotePtr&))
{
    // The usage line is the name followed by ID. The trailing true marks the command as changing
    // notes, so runCommand syncs around it.
    return {name, name + QStringLiteral(" ID"), summary,
            [name, operation](CliContext& c, const QStringList& args) {
                const QString id = Arguments(name, {}, args).positional(1).first();
                OpenRepo open(c);
                (open.repo.*operation)(open.note(id));
                return 0;
            },
            true};
}

int emptyTrash(CliContext& c, const QStringList& args)
{
    Arguments(QStringLiteral("empty-trash"), {}, args).positional(0);
    OpenRepo open(c);
    // Prints the value emptyTrash returns, which the summary calls the count of emptied notes.
    c.out << open.repo.emptyTrash() << '\n';
    return 0;
}

int attach(CliContext& c, const QStringList& args)
{
    // Exactly two positionals: the note id, then the image path. The value that
    // addImageToNoteFromPath returns is printed.
    const QStringList given = Arguments(QStringLiteral("attach"), {}, args).positional(2);
    OpenRepo open(c);
    c.out << open.repo.addImageToNoteFromPath(open.note(given[0]), given[1]) << '\n';
    return 0;
}

} // namespace

QList<CliCommand> noteCommands()
{
    // This order is the order in --help. list, search, tags, show and export leave changesNotes
    // false, so runCommand runs them without cloud sync even when show or export opens the
    // repository.
    return {
        {QStringLiteral("list"), QStringLiteral("list [--trash] [--favorites] [--tag TAG] [--query TEXT]"),
         QStringLiteral("id<TAB>titel, i översiktens ordning"), list},
        {QStringLiteral("search"), QStringLiteral("search TEXT"), QStringLiteral("anteckningar som matchar, bäst först"), search},
        {QStringLiteral("tags"), QStringLiteral("tags"), QStringLiteral("tagg<TAB>antal"), tags},
        {QStringLiteral("show"), QStringLiteral("show [--json] ID|PATH"),
         QStringLiteral("en anteckning efter id eller filens sökväg"), show},
        {QStringLiteral("export"), QStringLiteral("export ID [--out FILE] [--remote-images]"),
         QStringLiteral("skriver anteckningen som en fristående HTML-fil"), exportHtml},
        {QStringLiteral("new"), QStringLiteral("new [--title TEXT] [--tag TAG]... [--body TEXT|-]"),
         QStringLiteral("skriver ut den nya anteckningens id"), create, true},
        {QStringLiteral("edit"),
         QStringLiteral("edit ID [--title TEXT] [--body TEXT|-] [--add-tag TAG]... [--remove-tag TAG]..."),
         QStringLiteral("ändrar en anteckning som redigeraren gör"), edit, true},
        noteOperation(QStringLiteral("trash"), QStringLiteral("flyttar anteckningen till papperskorgen"),
                      &NotesRepo::moveToTrash),
        noteOperation(QStringLiteral("restore"), QStringLiteral("återställer anteckningen ur papperskorgen"),
                      &NotesRepo::restoreFromTrash),
        noteOperation(QStringLiteral("favorite"), QStringLiteral("gör anteckningen till favorit, eller inte längre"),
                      &NotesRepo::toggleFavorite),
        noteOperation(QStringLiteral("delete"), QStringLiteral("raderar anteckningen för alltid"), &NotesRepo::deleteNote),
        {QStringLiteral("empty-trash"), QStringLiteral("empty-trash"), QStringLiteral("tömmer papperskorgen, skriver ut antalet"),
         emptyTrash, true},
        {QStringLiteral("attach"), QStringLiteral("attach ID IMAGE-PATH"),
         QStringLiteral("bifogar en bild, skriver ut dess länk"), attach, true},
    };
}
