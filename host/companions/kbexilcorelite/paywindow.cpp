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

    auto *notice = new KNoticeWidget("pay", tr("Payment"),
                                     tr("The suite's payment window would open\n%1").arg(url));
    notice->addButton(tr("Close"), [this] { reject(); });
    (new QVBoxLayout(this))->addWidget(notice);
}
