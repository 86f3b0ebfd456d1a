// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/note_document.h"
#include "util/errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The note's document form as it travels to the backend, and the row's image list.
class TestNoteDocument : public QObject {
    Q_OBJECT

private:
    // Dereferences the parse result without a check, so it is only for literal timestamps that are
    // known to parse.
    static Timestamp at(const char* text) { return *Timestamp::parse(QString::fromLatin1(text)); }

    // Fills every synced field plus the local filePath, with a non-ASCII title, so one note
    // exercises each key of the document.
    static Note sample()
    {
        Note note;
        note.id = QStringLiteral("a1");
        note.title = QStringLiteral("Inköp");
        note.tags = {QStringLiteral("hem"), QStringLiteral("mat")};
        note.attachments = {QStringLiteral("../attachments/0123456789abcdef.png")};
        note.favorite = true;
        note.createdAt = at("2024-03-05T14:07:09.120Z");
        // Adds 456 µs to 09.120Z, giving 09.120456Z in the expected JSON, while createdAt keeps
        // only three fraction digits.
        note.modifiedAt = Timestamp::fromMicros(at("2024-03-05T14:07:09.120Z").micros() + 456);
        note.setBody(QStringLiteral("Mjölk\n"));
        note.filePath = QStringLiteral("/somewhere/Inköp — a1.md");
        return note;
    }

    static QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

private slots:
    // The output is compared byte for byte, so this fixes the key order, the null trashedAt of an
    // untrashed note and the absence of filePath from the document.
    void documentHasTenKeysInOrderAndNullTrashedAt()
    {
        QCOMPARE(
            note_document::toSyncJson(sample()).toJson(),
            QByteArray(R"({"id":"a1","title":"Inköp","tags":["hem","mat"],"attachments":["../attachments/0123456789abcdef.png"],)"
                       R"("favorite":true,"trashed":false,"trashedAt":null,"createdAt":"2024-03-05T14:07:09.120Z",)"
                       R"("modifiedAt":"2024-03-05T14:07:09.120456Z","body":"Mjölk\n"})"));
    }

    void documentReadsBackToTheSameNote()
    {
        Note note = sample();
        // A trashedAt with a single microsecond checks that the round trip keeps full precision.
        note.trashed = true;
        note.trashedAt = at("2024-06-01T08:00:00.000001Z");
        const Note back = note_document::fromSyncJson(parsed(note_document::toSyncJson(note).toJson()));
        QCOMPARE(back.id, note.id);
        QCOMPARE(back.title, note.title);
        QCOMPARE(back.tags, note.tags);
        QCOMPARE(back.attachments, note.attachments);
        QCOMPARE(back.favorite, true);
        QCOMPARE(back.trashed, true);
        QVERIFY(back.trashedAt == note.trashedAt);
        QVERIFY(back.createdAt == note.createdAt);
        QVERIFY(back.modifiedAt == note.modifiedAt);
        QCOMPARE(back.body(), note.body());
        // filePath is not part of the document, so a note read back from it has none.
        QVERIFY(back.filePath.isEmpty());
    }

    void readingFollowsThePerKeyRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<QString>("body");

        // Each row gives a JSON object and the title, tags, favorite and body expected after
        // reading it. A missing title becomes "Untitled", while an empty one is kept as empty.
        QTest::newRow("only an id") << QByteArray(R"({"id":"x"})") << "Untitled" << QStringList{} << false << "";
        QTest::newRow("nulls count as absent") << QByteArray(R"({"id":"x","title":null,"tags":null,"favorite":null,"body":null})")
                                               << "Untitled" << QStringList{} << false << "";
        QTest::newRow("empty title stays empty") << QByteArray(R"({"id":"x","title":""})") << "" << QStringList{} << false << "";
        // Non-string list elements are kept as their JSON text: 1 becomes "1", true becomes
        // "true", null becomes "null" and 2.5 becomes "2.5".
        QTest::newRow("list elements in text form") << QByteArray(R"({"id":"x","tags":["a",1,true,null,2.5]})") << "Untitled"
                                                    << QStringList{"a", "1", "true", "null", "2.5"} << false << "";
        QTest::newRow("extra keys ignored") << QByteArray(R"({"id":"x","title":"T","colour":"red","favorite":true,"body":"b"})")
                                            << "T" << QStringList{} << true << "b";
    }

    void readingFollowsThePerKeyRules()
    {
        QFETCH(QByteArray, json);
        const Note note = note_document::fromSyncJson(parsed(json));
        QCOMPARE(note.id, QStringLiteral("x"));
        QTEST(note.title, "title");
        QTEST(note.tags, "tags");
        QTEST(note.favorite, "favorite");
        QTEST(note.body(), "body");
        // No row sets trashedAt, so it must stay unset in every case.
        QVERIFY(!note.trashedAt);
    }

    void wrongKindsFailTheConversion_data()
    {
        QTest::addColumn<QByteArray>("json");
        // A missing or null id, or any present key of the wrong JSON kind, throws OmbrelError
        // instead of falling back to a default.
        QTest::newRow("no id") << QByteArray(R"({"title":"T"})");
        QTest::newRow("null id") << QByteArray(R"({"id":null})");
        QTest::newRow("number as id") << QByteArray(R"({"id":7})");
        QTest::newRow("number as title") << QByteArray(R"({"id":"x","title":3})");
        QTest::newRow("text as tags") << QByteArray(R"({"id":"x","tags":"a,b"})");
        QTest::newRow("object as attachments") << QByteArray(R"({"id":"x","attachments":{}})");
        QTest::newRow("text as favorite") << QByteArray(R"({"id":"x","favorite":"true"})");
        QTest::newRow("number as trashed") << QByteArray(R"({"id":"x","trashed":1})");
        QTest::newRow("array as body") << QByteArray(R"({"id":"x","body":["b"]})");
    }

    void wrongKindsFailTheConversion()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(OmbrelError, note_document::fromSyncJson(parsed(json)));
    }

    void unreadableTimesFallBack()
    {
        // An unreadable createdAt or modifiedAt falls back to the current time, so the result is
        // bracketed by two now() readings taken around the call.
        const Timestamp before = Timestamp::now();
        const Note note = note_document::fromSyncJson(
            parsed(R"({"id":"x","createdAt":"yesterday","modifiedAt":42,"trashedAt":"not a date","trashed":true})"));
        const Timestamp after = Timestamp::now();
        QVERIFY(note.modifiedAt >= before && note.modifiedAt <= after);
        QVERIFY(note.createdAt >= before && note.createdAt <= after);
        // The unreadable trashedAt is left unset while the trashed flag stays true, so the two are
        // read independently.
        QVERIFY(!note.trashedAt);
        QVERIFY(note.trashed);
    }

    void datesAreReadAsIsoAndConvertedToUtc()
    {
        // The offset is applied: 12:00:00.5 at +02:00 is 10:00:00.500 in UTC. Null, undefined and
        // text that is not a date give no value.
        QVERIFY(note_document::parseDate(QJsonValue("2024-05-01T12:00:00.5+02:00")) == at("2024-05-01T10:00:00.500Z"));
        QVERIFY(!note_document::parseDate(QJsonValue(QJsonValue::Null)));
        QVERIFY(!note_document::parseDate(QJsonValue(QJsonValue::Undefined)));
        QVERIFY(!note_document::parseDate(QJsonValue("soon")));
        // A time given in whole seconds still prints with three fraction digits, ".000".
        QCOMPARE(at("2024-05-01T10:00:00Z").toString(), QStringLiteral("2024-05-01T10:00:00.000Z"));
    }

    void imageListAndObjectPaths()
    {
        Note note = sample();
        note.attachments = {QStringLiteral("../attachments/aa.png"), QStringLiteral("../attachments/missing.jpg"),
                            QStringLiteral("C:\\notes\\bb.gif")};
        // Only the file name is kept, whether the path uses slashes or backslashes. Listed names
        // are kept even when no such file exists, as with "missing.jpg".
        QCOMPARE(note_document::syncedAttachments(note), (QStringList{"aa.png", "missing.jpg", "bb.gif"}));
        QCOMPARE(note_document::syncedAttachments(Note{}), QStringList{});
        // The object path is the user id and the file name joined by a single slash.
        QCOMPARE(note_document::attachmentObjectPath("user-1", "aa.png"), QStringLiteral("user-1/aa.png"));

        // The remote list becomes a set, so the repeated "aa.png" counts once and the number 5
        // becomes "5". Anything that is not an array, such as one string or null, gives an empty
        // set.
        QCOMPARE(note_document::readSyncedAttachments(QJsonArray{"aa.png", 5, "aa.png"}), (QSet<QString>{"aa.png", "5"}));
        QCOMPARE(note_document::readSyncedAttachments(QJsonValue("aa.png")), QSet<QString>{});
        QCOMPARE(note_document::readSyncedAttachments(QJsonValue(QJsonValue::Null)), QSet<QString>{});
    }
};

QTEST_GUILESS_MAIN(TestNoteDocument)
#include "tst_note_document.moc"
