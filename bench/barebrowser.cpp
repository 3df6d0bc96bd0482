// The bridge's baseline: a web view that loads the address in its argument, with an echo on a
// channel.

#include <QApplication>
#include <QWebChannel>
#include <QWebEngineView>

class Echo : public QObject
{
    Q_OBJECT

public slots:
    QVariantMap call(const QString & /*method*/, const QVariantMap &args) { return args; }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Echo echo;
    QWebChannel channel;
    channel.registerObject("echo", &echo);
    QWebEngineView view;
    view.page()->setWebChannel(&channel);
    view.load(QApplication::arguments().value(1));
    view.resize(1180, 800);
    view.show();
    return QApplication::exec();
}

#include "barebrowser.moc"
