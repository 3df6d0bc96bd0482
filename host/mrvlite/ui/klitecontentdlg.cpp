#include "klitecontentdlg.h"

#include "kdrawhelper.h"
#include "klitestyle.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

namespace {

constexpr int kMinimumWidth = 540;

constexpr char kStyle[] = R"(
    KLiteContentDlg { background: white; border: 1px solid %3; }
    #title { color: %2; font-size: 13pt; font-weight: 600; }
    #content, QCheckBox { color: %3; font-size: 10.5pt; }
    QToolButton { border: none; border-radius: 6px; padding: 4px; }
    QToolButton:hover { background: %5; }
    QPushButton { padding: 0.45em 1em; border: 1px solid %1; border-radius: 7px; outline: none;
                  background: white; color: %2; font-size: 10.5pt; }
    QPushButton:hover, QPushButton:focus { border-color: %4; }
    #left { border-color: %4; background: %4; color: white; }
)";

QLabel *makeLabel(const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

template<typename Widget>
void showWithText(Widget *widget, const QString &text)
{
    widget->setText(text);
    widget->setVisible(!text.isEmpty());
}

} // namespace

KLiteContentDlg::KLiteContentDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_title(makeLabel("title"))
    , m_content(makeLabel("content"))
    , m_body(new QVBoxLayout)
    , m_checkBox(new QCheckBox)
    , m_leftButton(new QPushButton)
    , m_rightButton(new QPushButton)
{
    setModal(true);
    setMinimumWidth(KLiteStyle::dpiScaled(kMinimumWidth));
    setThemeClass(staticMetaObject.className());
    m_body->setSpacing(0);
    m_body->addWidget(m_content);

    const int margin = KLiteStyle::dpiScaled(24);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(KLiteStyle::dpiScaled(12));
    layout->addLayout(makeTitleRow());
    layout->addLayout(m_body);
    layout->addStretch();
    layout->addLayout(makeButtonRow());

    for (QWidget *part : QWidgetList{m_content, m_checkBox, m_leftButton, m_rightButton})
        part->hide();
    m_leftButton->setFocus();
}

QLayout *KLiteContentDlg::makeTitleRow()
{
    auto *closeButton = new QToolButton;
    closeButton->setIcon(KDrawHelper::loadIcon("tab_close"));
    closeButton->setAccessibleName(tr("Close"));
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(m_title, 1);
    row->addWidget(closeButton, 0, Qt::AlignTop);
    return row;
}

QLayout *KLiteContentDlg::makeButtonRow()
{
    m_leftButton->setObjectName("left");
    m_leftButton->setDefault(true);
    connect(m_leftButton, &QPushButton::clicked, this, &KLiteContentDlg::onLeftButtonClicked);
    connect(m_rightButton, &QPushButton::clicked, this, [this] { done(RightButtonClicked); });

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, KLiteStyle::dpiScaled(8), 0, 0);
    row->addWidget(m_checkBox);
    row->addStretch();
    row->addWidget(m_leftButton);
    row->addWidget(m_rightButton);
    return row;
}

void KLiteContentDlg::setTitle(const QString &title)
{
    setWindowTitle(title);
    m_title->setText(title);
}

void KLiteContentDlg::setContent(const QString &text)
{
    showWithText(m_content, text);
}

void KLiteContentDlg::setCustomContentWidget(QWidget *widget)
{
    m_body->addWidget(widget);
}

void KLiteContentDlg::setButtonText(Button button, const QString &text)
{
    showWithText(button == Button::Left ? m_leftButton : m_rightButton, text);
}

void KLiteContentDlg::setCheckBoxText(const QString &text)
{
    showWithText(m_checkBox, text);
}

bool KLiteContentDlg::isChecked() const
{
    return m_checkBox->isChecked();
}

void KLiteContentDlg::setThemeClass(const QString &className)
{
    m_themeClass = className;
    const auto color = [&className](const char *key) {
        return KDrawHelper::getColorFromTheme(className, key).name();
    };
    setStyleSheet(QString(kStyle).arg(color("border"), color("heading"), color("text"),
                                      color("icon"), color("background")));
}

int KLiteContentDlg::exec()
{
    const int result = QDialog::exec();
    return result == QDialog::Rejected ? Dismissed : result;
}

void KLiteContentDlg::onLeftButtonClicked()
{
    done(LeftButtonClicked);
}

void KLiteContentDlg::mousePressEvent(QMouseEvent * /*event*/)
{
    // There is no frame to drag the dialog by.
    if (QWindow *handle = windowHandle())
        handle->startSystemMove();
}
