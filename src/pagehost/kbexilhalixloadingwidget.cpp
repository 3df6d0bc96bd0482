#include "kbexilhalixloadingwidget.h"

#include "mrvlite/ui/kdrawhelper.h"
#include "mrvlite/ui/klitestyle.h"
#include "orx/product.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyleOption>

namespace {

constexpr int kFrameCount = 30;
constexpr int kFrameSize = 72;
constexpr int kAnimationMs = 1000;

constexpr char kButtonStyle[] =
    "QPushButton{ background-color:%3; color:%6; border-radius:%1px; font-size:%2px}"
    "QPushButton:hover{ background-color:%4; color:%6; border-radius:%1px; font-size:%2px}"
    "QPushButton:pressed{ background-color:%5; color:%6; border-radius:%1px; font-size:%2px}";

void addEdge(QVBoxLayout *layout, bool asBox)
{
    if (asBox)
        layout->addLayout(new QVBoxLayout);
    else
        layout->addSpacing(KLiteStyle::dpiScaled(155));
}

void startUnlessNever(QTimer &timer, int seconds)
{
    if (seconds > 0)
        timer.start(std::chrono::seconds(seconds));
}

} // namespace

KBexilHalixLoadingWidget::KBexilHalixLoadingWidget(QWidget *parent, Options options)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    if (!orx::product::isHalixShelllessMode())
        setAttribute(Qt::WA_NativeWindow);
    setupUi();

    m_slowTimer.setSingleShot(true);
    m_failureTimer.setSingleShot(true);
    connect(&m_slowTimer, &QTimer::timeout, this, &KBexilHalixLoadingWidget::onWaitTimerout);
    connect(&m_failureTimer, &QTimer::timeout, this, &KBexilHalixLoadingWidget::onTimeout);
    connect(this, &KBexilHalixLoadingWidget::onLoadError, this,
            &KBexilHalixLoadingWidget::onTimeout);
}

void KBexilHalixLoadingWidget::setupUi()
{
    m_contentStack = new QStackedLayout;
    auto *layout = new QVBoxLayout(this);
    addEdge(layout, m_options.topBox);
    layout->addStretch();
    layout->addLayout(m_contentStack);
    layout->addStretch();
    addEdge(layout, m_options.bottomBox);

    m_animation.setStartValue(0);
    m_animation.setEndValue(kFrameCount - 1);
    m_animation.setDuration(kAnimationMs);
    m_animation.setLoopCount(-1);
}

void KBexilHalixLoadingWidget::makeRetryWidget()
{
    if (m_retryButton)
        return;
    m_imageLabel.setAlignment(Qt::AlignCenter);

    m_retryButton = new QPushButton(m_options.retryText);
    m_retryButton->setFixedSize(KLiteStyle::dpiScaledSize({80, 30}));
    makeButtonStyle();
    connect(m_retryButton, &QPushButton::clicked, this, &KBexilHalixLoadingWidget::signalReload);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(&m_imageLabel, 0, Qt::AlignCenter);
    layout->addSpacing(KLiteStyle::dpiScaled(16));
    layout->addWidget(makeTextRow(), 0, Qt::AlignCenter);
    layout->addSpacing(KLiteStyle::dpiScaled(20));
    layout->addWidget(m_retryButton, 0, Qt::AlignCenter);
    layout->addStretch();
    m_retryButton->hide();
    m_contentStack->addWidget(content);
}

QWidget *KBexilHalixLoadingWidget::makeTextRow()
{
    m_textLabel.setPalette(loadingTextColor());
    m_textLabel.setFont(loadingTextFont());
    m_textLabel.setAlignment(Qt::AlignCenter);

    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->setSpacing(KLiteStyle::dpiScaled(7));
    layout->addStretch();
    layout->addWidget(&m_textLabel);
    layout->addStretch();
    return row;
}

void KBexilHalixLoadingWidget::makeButtonStyle()
{
    const auto length = [](int pixels) { return QString::number(pixels * KLiteStyle::dpi()); };
    const auto color = [this](const char *key, const char *fallback) {
        return KDrawHelper::getColorFromTheme(metaObject()->className(), key, fallback).name();
    };
    m_retryButton->setStyleSheet(QString(kButtonStyle)
                                     .arg(length(2), length(14),
                                          color("btn-retry-background", "#5087e5"),
                                          color("btn-retry-background-hover", "#5c9be4"),
                                          color("btn-retry-background-down", "#33649d"),
                                          color("btn-retry-text", "#ffffff")));
}

QFont KBexilHalixLoadingWidget::loadingTextFont() const
{
    QFont font = KDrawHelper::getFontFromTheme(metaObject()->className(), "fileNameText");
    if (font.pixelSize() > 0)
        font.setPixelSize(KLiteStyle::dpiScaled(font.pixelSize()));
    return font;
}

QPalette KBexilHalixLoadingWidget::loadingTextColor() const
{
    QPalette palette = m_textLabel.palette();
    palette.setColor(QPalette::WindowText,
                     KDrawHelper::getColorFromTheme(metaObject()->className(), "fileNameText"));
    return palette;
}

void KBexilHalixLoadingWidget::makeFrames()
{
    const QIcon icon = KDrawHelper::bindIconStyleColor(KDrawHelper::loadIcon("open_directly"),
                                                       metaObject()->className());
    const QPixmap strip =
        icon.pixmap(KLiteStyle::dpiScaledSize({kFrameCount * kFrameSize, kFrameSize}));
    const int width = strip.width() / kFrameCount;
    for (int frame = 0; frame < kFrameCount; ++frame)
        m_frames.append(strip.copy(frame * width, 0, width, strip.height()));
}

void KBexilHalixLoadingWidget::startLoading(bool withTimers)
{
    makeRetryWidget();
    m_textLabel.setText(m_options.loadingText);
    m_imageLabel.show();
    m_retryButton->hide();
    if (m_frames.isEmpty())
        makeFrames();
    if (m_animation.state() != QAbstractAnimation::Running)
        m_animation.start();
    if (withTimers) {
        startUnlessNever(m_failureTimer, m_options.failureSeconds);
        startUnlessNever(m_slowTimer, m_options.slowSeconds);
    }
}

void KBexilHalixLoadingWidget::stopLoading()
{
    m_slowTimer.stop();
    m_failureTimer.stop();
    m_animation.stop();
}

void KBexilHalixLoadingWidget::setIndex(int index)
{
    m_index = index;
    if (index >= 0 && index < m_frames.size())
        m_imageLabel.setPixmap(m_frames.at(index));
}

void KBexilHalixLoadingWidget::onWaitTimerout()
{
    m_textLabel.setText(m_options.slowText);
    m_slowTimer.stop();
}

void KBexilHalixLoadingWidget::onTimeout()
{
    stopLoading();
    makeRetryWidget();
    if (m_failurePixmap.isNull()) {
        m_failurePixmap = QPixmap(m_options.imagePath)
                              .scaled(KLiteStyle::dpiScaledSize({100, 100}), Qt::KeepAspectRatio,
                                      Qt::SmoothTransformation);
    }
    m_imageLabel.setPixmap(m_failurePixmap);
    m_textLabel.setText(m_options.failureText);
    m_retryButton->show();
    emit signalTimeout();
}

void KBexilHalixLoadingWidget::paintEvent(QPaintEvent * /*event*/)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    KDrawHelper::drawBackGround(painter, option, metaObject()->className());
}
