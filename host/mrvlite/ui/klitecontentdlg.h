#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

/// A modal question in the suite's look: a title with a close button, a text or a widget, an
/// optional check box and up to two buttons. Whatever is given no text stays hidden.
class KLiteContentDlg : public QDialog
{
    Q_OBJECT

public:
    enum class Button { Left = 0, Right = 2 };
    /// What exec() returns.
    enum Result { LeftButtonClicked = 1, Dismissed = 2, RightButtonClicked = 3 };

    explicit KLiteContentDlg(QWidget *parent);

    void setTitle(const QString &title);
    void setContent(const QString &text);
    /// Takes the widget over and shows it below the text.
    void setCustomContentWidget(QWidget *widget);
    void setButtonText(Button button, const QString &text);
    void setCheckBoxText(const QString &text);
    bool isChecked() const;

    /// The class under which the dialog looks its colours up in the theme.
    void setThemeClass(const QString &className);
    QString themeClass() const { return m_themeClass; }

    /// Dismissed unless a button ended the dialog, also when the dialog is deleted meanwhile.
    int exec() override;

protected slots:
    virtual void onLeftButtonClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLayout *makeTitleRow();
    QLayout *makeButtonRow();

    QString m_themeClass;
    QLabel *m_title;
    QLabel *m_content;
    QVBoxLayout *m_body;
    QCheckBox *m_checkBox;
    QPushButton *m_leftButton;
    QPushButton *m_rightButton;
};
