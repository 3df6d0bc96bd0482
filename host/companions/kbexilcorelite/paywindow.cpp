#include "paywindow.h"

#include "mrvlite/ui/klitestyle.h"
#include "mrvlite/ui/knoticewidget.h"

#include <QVBoxLayout>

PayWindow::PayWindow(const QString &url, QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(tr("Payment"));
    resize(KLiteStyle::dpiScaledSize({520, 340}));

    // A query is one long word, which the window would cut off.
    const QString text =
        tr("The suite's payment window would open\n%1").arg(url.section('?', 0, 0));
    auto *notice = new KNoticeWidget("pay", windowTitle(), text);
    notice->addButton(tr("Close"), [this] { reject(); });
    (new QVBoxLayout(this))->addWidget(notice);
}
