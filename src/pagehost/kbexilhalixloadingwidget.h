#pragma once

#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>

class QPushButton;
class QStackedLayout;

/// Covers a page while it loads: an animation with a text that later blames the network, and at
/// last a failure picture with a retry button.
class KBexilHalixLoadingWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int index READ index WRITE setIndex)

public:
    static constexpr char kNoInternetImage[] =
        ":/shared/placeholder/placeholder_nointernet_100.svg";

    struct Options
    {
        QString loadingText;
        QString slowText;
        QString failureText;
        QString retryText;
        QString imagePath = kNoInternetImage;
        /// An empty box in place of the spacing below, or above, the content.
        bool bottomBox = false;
        bool topBox = false;
        /// 0 or less: that timer never starts.
        int slowSeconds = 0;
        int failureSeconds = 0;
    };

    KBexilHalixLoadingWidget(QWidget *parent, Options options);

    virtual void startLoading(bool withTimers);
    void stopLoading();

    int index() const { return m_index; }
    virtual void setIndex(int index);

signals:
    void signalReload();
    /// The failure state was entered.
    void signalTimeout();
    /// Emit or relay this to enter the failure state.
    void onLoadError();

protected:
    virtual QFont loadingTextFont() const;
    virtual QPalette loadingTextColor() const;
    void paintEvent(QPaintEvent *event) override;

protected slots:
    virtual void onWaitTimerout();
    virtual void onTimeout();

private:
    void setupUi();
    void makeRetryWidget();
    QWidget *makeTextRow();
    void makeButtonStyle();
    void makeFrames();

    Options m_options;
    QTimer m_slowTimer;
    QTimer m_failureTimer;
    QPropertyAnimation m_animation{this, "index"};
    QLabel m_imageLabel;
    QLabel m_textLabel;
    QStackedLayout *m_contentStack = nullptr;
    QPushButton *m_retryButton = nullptr;
    int m_index = 0;
    QList<QPixmap> m_frames;
    QPixmap m_failurePixmap;
};
