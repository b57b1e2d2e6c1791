#include <QCoreApplication>
#include <QTextStream>

// The application shell is not built yet: the executable only tells its version.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Fimbo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FIMBO_VERSION));
    QTextStream(stdout) << "Fimbo " << QCoreApplication::applicationVersion() << '\n';
    return 0;
}
