#include "storeapi/pendingtemplates.h"
#include "support/testing.h"

#include <QCoreApplication>

using namespace test;
using testing::ElementsAre;

namespace {

TemplateRequest requestFor(const QString &resourceId, const QString &mark = {})
{
    TemplateRequest request;
    request.args.resourceId = resourceId;
    request.args.urls = QStringList("http://store.test/" + resourceId + ".docx");
    request.options.customProps = {{"MRVBexilFrontend", mark}};
    return request;
}

/// Pending requests whose answers are written down as "NAME=TASK".
class PendingTemplatesTest : public testing::Test
{
protected:
    int add(const QString &name, const TemplateRequest &request)
    {
        return pending.add(
            request, [this, name](const QString &taskId) { heard.append(name + '=' + taskId); });
    }

    /// Once the event loop has run the events queued so far.
    static void endTheTurn() { QCoreApplication::processEvents(); }

    PendingTemplates pending;
    QStringList heard;
};

} // namespace

TEST_F(PendingTemplatesTest, AnAlikeRequestTakesTheAnswerOfItsTurnAndOnlyOfItsTurn)
{
    const int first = add("first", requestFor("1"));
    EXPECT_EQ(add("click", requestFor("1")), 0);
    pending.answer(first, "T1");
    EXPECT_FALSE(pending.isPending(first));
    EXPECT_EQ(add("same turn", requestFor("1")), 0);
    EXPECT_THAT(heard, ElementsAre("first=T1", "click=T1", "same turn=T1"));

    endTheTurn();
    const int next = add("next turn", requestFor("1"));
    EXPECT_GT(next, first);
    EXPECT_TRUE(pending.isPending(next));
    EXPECT_NE(add("other", requestFor("1", "other")), 0);
}

TEST_F(PendingTemplatesTest, ARequestActsOnceTheEarlierOnesOfItsResourceHaveBeenAnswered)
{
    QStringList acted;
    const int first = add("first", requestFor("1", "a"));
    const int second = add("second", requestFor("1", "b"));
    const int third = add("third", requestFor("1", "c"));
    const int other = add("other", requestFor("2"));
    const auto actAndAnswer = [&](int serial, const QString &taskId) {
        pending.actInTurn(serial, [&, serial, taskId] {
            acted.append(taskId);
            pending.answer(serial, taskId);
        });
    };

    // Their checks end in another order than they came.
    actAndAnswer(third, "T3");
    actAndAnswer(second, "T2");
    actAndAnswer(other, "T4");
    EXPECT_THAT(acted, ElementsAre("T4"));
    // One that acts without being answered still holds the later ones.
    pending.actInTurn(first, [&] { acted.append("checked again"); });
    EXPECT_THAT(acted, ElementsAre("T4", "checked again"));
    actAndAnswer(first, "T1");
    EXPECT_THAT(acted, ElementsAre("T4", "checked again", "T1", "T2", "T3"));
    EXPECT_THAT(heard, ElementsAre("other=T4", "first=T1", "second=T2", "third=T3"));
}

TEST_F(PendingTemplatesTest, ACancelAnswersTheResourcesPendingRequestsAndDropsWhatTheyWaitToDo)
{
    bool acted = false;
    const int first = add("first", requestFor("1", "a"));
    const int second = add("second", requestFor("1", "b"));
    const int other = add("other", requestFor("2"));
    pending.actInTurn(second, [&] { acted = true; });
    pending.cancel("1");
    pending.actInTurn(first, [&] { acted = true; });
    pending.answer(second, "T2");

    EXPECT_FALSE(acted);
    EXPECT_FALSE(pending.isPending(first));
    EXPECT_TRUE(pending.isPending(other));
    EXPECT_THAT(heard, ElementsAre("first=", "second="));
}
