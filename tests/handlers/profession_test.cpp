/*
 * Checks when KUserProfessionHelper answers from what it has kept and when it asks the store
 * again. The fixture's server answers with a body that a test can change, and ask() returns what
 * the helper says at once, with "?" added if that started a query. The query finishes before ask()
 * returns, so its result shows in the next answer. An answer is the tag, an underscore and the
 * groups joined by ";", so "_" alone means that nothing is known.
 */
#include "common/pageutils.h"
#include "handlers/kuserprofessionhelper.h"
#include "mrvlite/util/kbxinfoc.h"
#include "orx/settings.h"
#include "support/profile.h"
#include "support/teststore.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <httplib.h>

using namespace test;

namespace {

// Seven days of 86,400,000 ms.
constexpr qint64 kWeekMs = 604800000;

struct Profession : testing::Test
{
    void SetUp() override
    {
        store.server().http().Get("/.*/profession_v2", [this](const httplib::Request &request,
                                                              httplib::Response &response) {
            // The server runs this on its own thread, while the test thread may be changing the
            // body, so both take the mutex.
            const std::lock_guard lock(mutex);
            deviceIds.append(QString::fromStdString(request.get_param_value("hdid")));
            // An empty body makes the store fail with status 500.
            response.status = body.empty() ? 500 : 200;
            response.set_content(body, "application/json");
        });
        store.server().http().Get("/groups", [](const httplib::Request &,
                                                httplib::Response &response) {
            response.set_content(R"({"result": "ok", "data": ["a", "", "b"]})", "application/json");
        });
        store.start();
        settings.beginGroup("kuserprofession");
    }

    void answerWith(const char *text)
    {
        const std::lock_guard lock(mutex);
        body = text;
    }

    static void finishQueries()
    {
        // The manager has a child object for each query that still runs, so no children means that
        // the replies have been dealt with.
        EXPECT_TRUE(waitFor([] { return KDownloadMgr::defaultInstance()->children().isEmpty(); }));
    }

    /// What the helper says, followed by "?" when it has asked the store.
    QString ask()
    {
        // The answer is taken before events run, so it reflects what was known before this query.
        // The children must also be counted before finishQueries(), which waits until there are
        // none.
        const QString profession = helper.getProfession();
        const bool queried = !KDownloadMgr::defaultInstance()->children().isEmpty();
        finishQueries();
        return queried ? profession + '?' : profession;
    }

    // Makes the stored profession look ageMs old. The checksum covers the groups joined without a
    // separator, then the tag, then the timestamp, as upper-case hex: g1, g2 and the tag give
    // "g1g2%2é" followed by the time. Without a new checksum the helper would take the changed
    // timestamp for an edit.
    void backdate(qint64 ageMs)
    {
        const QString timestamp = QString::number(QDateTime::currentMSecsSinceEpoch() - ageMs);
        const QString guarded = settings.value("groups").toStringList().join("")
                                + settings.value("tag").toString() + timestamp;
        EXPECT_TRUE(settings.store("timestamp", timestamp));
        EXPECT_TRUE(settings.store(
            "md5", QString(QCryptographicHash::hash(guarded.toUtf8(), QCryptographicHash::Md5)
                               .toHex()
                               .toUpper())));
    }

    std::mutex mutex;
    // "%2" would be taken for a placeholder if the tag went through QString::arg, and "é" would
    // show a wrong text encoding.
    std::string body = R"({"result": "ok", "data": {"tag": "%2é", "group": ["g1", "g2"]}})";
    QStringList deviceIds;
    TestStore store;
    orx::KPluginsSettings settings;
    KUserProfessionHelper helper;
};

} // namespace

TEST_F(Profession, IsKeptForAWeekUnlessTheSettingsAreEdited)
{
    EXPECT_EQ(ask(), "_?");
    // A new helper has nothing in memory, so this answer comes from the settings that the first
    // helper wrote.
    EXPECT_EQ(KUserProfessionHelper().getProfession(), "%2é_g1;g2");

    // Ten minutes short of a week, which leaves room for the time that the test itself takes.
    backdate(kWeekMs - 600000);
    EXPECT_EQ(ask(), "%2é_g1;g2");
    // One millisecond past the week the groups are dropped and a query starts, while the tag is
    // still given.
    backdate(kWeekMs + 1);
    EXPECT_EQ(ask(), "%2é_?");
    // The checksum is left as it was, so the stored values no longer match it. The helper then
    // gives the tag that it remembers, not "edited", and asks the store again.
    EXPECT_TRUE(settings.store("tag", "edited"));
    EXPECT_EQ(ask(), "%2é_?");

    // The server is stopped before deviceIds is read, because this read takes no lock.
    store.server().stop();
    EXPECT_THAT(deviceIds, testing::Each(KBxInfoCDetail::getHdid()));
}

TEST_F(Profession, AFailureIsTriedAgainButAnAnswerWithoutDataIsKept)
{
    answerWith("");
    EXPECT_EQ(ask(), "_?");
    answerWith(R"({"result": "no", "data": {"tag": "t"}})");
    // The "?" shows that the failure before was not kept as an answer. The next ask has none, so
    // the "no" reply was kept, and its tag "t" was not used.
    EXPECT_EQ(ask(), "_?");
    EXPECT_EQ(ask(), "_");
}

TEST_F(Profession, WithoutTheBaseServicesOnlyTheTagInMemoryRemains)
{
    hideAddOn("kbexilbase");
    EXPECT_EQ(ask(), "_?");
    // The tag survives in this helper's memory, but the groups do not, and nothing has been
    // written to the settings.
    EXPECT_EQ(ask(), "%2é_");
    EXPECT_EQ(settings.value("tag").toString(), "");
}

TEST_F(Profession, AGroupMatchJoinsTheStoredOnesThatAreStillFresh)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const GroupMatchCacheEntry fresh{"z", {"x"}, true, now};
    // Its age is a full week already and grows until the helper loads it, so it is past its time
    // by then.
    const GroupMatchCacheEntry stale{"old", {}, false, now - kWeekMs};
    const QString stored =
        jsonObjectToString({{"caches", QJsonArray{fresh.toJson(), stale.toJson()}}});
    // The cache is stored as JSON text in UTF-8, written as hex, in a list of one string. The
    // check at the end decodes it the same way.
    EXPECT_TRUE(settings.store("groupMatchQueryCache", QStringList{stored.toUtf8().toHex()}));

    // Built after the cache is stored, unlike the fixture's helper, so that it can load these
    // entries.
    KUserProfessionHelper loaded;
    KDownloadParams params;
    params.setUrl(store.url("/groups"));
    auto *task = new KDownloadTask;
    task->attach(KDownloadMgr::defaultInstance()->createTask(params));
    task->setProperty("argInclude", "new");
    QObject::connect(task, SIGNAL(onSuccess(TASKID, QString)), &loaded,
                     SLOT(onQueryGroupMatchSuccess(TASKID, QString)));
    task->run();
    finishQueries();

    const QJsonValue caches =
        json(textFromHex(settings.value("groupMatchQueryCache").toStringList().value(0)))["caches"];
    // The stale entry is gone. The new match comes first, with the store's groups as the text
    // "a||b", and the fresh entry follows unchanged.
    ASSERT_EQ(caches.toArray().size(), 2);
    EXPECT_EQ(caches[0]["result"], "a||b");
    EXPECT_EQ(caches[0]["bMatch"], true);
    EXPECT_EQ(caches[1], fresh.toJson());
}
