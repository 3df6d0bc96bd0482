#include "khalixium/khalixpage.h"
#include "pagehost/khalixpluginwidgetfactoryitem.h"
#include "support/testing.h"

using WidgetType = KHalixPage::WidgetType;

namespace {

class ThrowingPage : public KHalixPage
{
public:
    explicit ThrowingPage(QWidget *parent)
        : KHalixPage(parent)
    {
        throw std::runtime_error("no page");
    }
    WidgetType type() const override { return WidgetType::App; }
    QString getTitle() const override { return {}; }
};

} // namespace

TEST(Registration, FindsMethodsByTheirExactName)
{
    const std::pair<const char *, bool> cases[] = {
        {"appShowDetail", true},  {"searchWords", true}, {"deleteLater", true},
        {"AppShowDetail", false}, {"close()", false},    {"", false},
    };
    for (const WidgetType type : {WidgetType::Store, WidgetType::Template}) {
        for (const auto &[name, exists] : cases)
            EXPECT_EQ(KHalixPluginWidgetFactory::item(type)->hasMethod(name), exists) << name;
    }
}

TEST(Registration, LastsAsLongAsTheItemAndSwallowsExceptions)
{
    const std::pair<WidgetType, QString> keys[] = {{WidgetType::App, ""},
                                                   {WidgetType::Unknown, "pageApp"}};
    for (const auto &[type, name] : keys) {
        {
            KHalixPluginWidgetFactoryItem<ThrowingPage> item(type, name);
            EXPECT_EQ(item.create(nullptr), nullptr);
            EXPECT_EQ(KHalixPluginWidgetFactory::item(WidgetType::App), &item);
        }
        EXPECT_EQ(KHalixPluginWidgetFactory::item(WidgetType::App), nullptr);
    }
}
