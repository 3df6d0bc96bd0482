#include "klitetoastwidget.h"

#include "kdrawhelper.h"
#include "klitestyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr std::chrono::seconds kLifeTime(3);
constexpr int kIconSize = 18;

constexpr char kStyle[] = R"(
    KLiteToastWidget { background: %1; }
    QLabel { color: %2; font-size: 10.5pt; }
)";

} // namespace

KLiteToastWidget::KLiteToastWidget(QWidget *parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                         | Qt::WindowTransparentForInput)
    , m_icon(new QLabel)
    , m_text(new QLabel)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    const auto color = [](const char *key) {
        return KDrawHelper::getColorFromTheme(staticMetaObject.className(), key).name();
    };
    setStyleSheet(QString(kStyle).arg(color("background"), color("text")));
    m_text->setTextFormat(Qt::PlainText);

    auto *layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(KLiteStyle::dpiScaled(8));
    layout->addWidget(m_icon);
    layout->addWidget(m_text);
    setContentMargins(QMargins(16, 10, 18, 10) * KLiteStyle::dpi());

    m_closeTimer.setSingleShot(true);
    connect(&m_closeTimer, &QTimer::timeout, this, &QWidget::close);
}

void KLiteToastWidget::setText(const QString &text)
{
    m_text->setText(text);
}

void KLiteToastWidget::setIcon(const QIcon &icon)
{
    m_icon->setPixmap(icon.pixmap(KLiteStyle::dpiScaled(kIconSize)));
}

void KLiteToastWidget::setContentMargins(const QMargins &margins)
{
    layout()->setContentsMargins(margins);
}

void KLiteToastWidget::showAtTop(const QWidget *anchor, const QPoint &offset)
{
    ensurePolished();
    layout()->activate();
    move(anchor->mapToGlobal(QPoint((anchor->width() - width()) / 2, 0) + offset));
    show();
    raise();
    m_closeTimer.start(kLifeTime);
}
