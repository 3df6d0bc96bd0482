#include "knoticewidget.h"

#include "kdrawhelper.h"
#include "klitestyle.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kLongestText = 2000;

QLabel *makeLabel(const QString &themeKey, const QColor &color = {})
{
    const QString className = KNoticeWidget::staticMetaObject.className();
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // A word that cannot wrap must not widen the window.
    label->setMinimumWidth(1);
    label->setFont(KDrawHelper::getFontFromTheme(className, themeKey));
    label->setStyleSheet("color: "
                         + KDrawHelper::getColorFromTheme(className, themeKey, color).name());
    return label;
}

} // namespace

KNoticeWidget::KNoticeWidget(const QString &iconName, const QString &heading, const QString &text,
                             QWidget *parent)
    : QWidget(parent)
    , m_text(makeLabel("text"))
    , m_problem(makeLabel("problem", QColor("#b3261e")))
    , m_buttons(new QHBoxLayout)
{
    auto *icon = new QLabel;
    icon->setPixmap(KDrawHelper::loadIcon(iconName).pixmap(KLiteStyle::dpiScaled(64)));
    QLabel *headingLabel = makeLabel("heading");
    headingLabel->setText(heading.left(kLongestText));
    setText(text);
    m_buttons->setAlignment(Qt::AlignCenter);
    m_problem->hide();

    const int margin = KLiteStyle::dpiScaled(32);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(KLiteStyle::dpiScaled(14));
    layout->addStretch();
    layout->addWidget(icon, 0, Qt::AlignCenter);
    layout->addWidget(headingLabel);
    layout->addWidget(m_text);
    layout->addLayout(m_buttons);
    layout->addWidget(m_problem);
    layout->addStretch();
}

void KNoticeWidget::setText(const QString &text)
{
    m_text->setText(text.left(kLongestText));
}

void KNoticeWidget::addButton(const QString &label, const std::function<void()> &onClicked)
{
    auto *button = new QPushButton(label);
    connect(button, &QPushButton::clicked, this, onClicked);
    m_buttons->addWidget(button);
}

void KNoticeWidget::showProblem(const QString &words)
{
    m_problem->setText(words.left(kLongestText));
    m_problem->setVisible(!words.isEmpty());
}
