#include <QCoreApplication>
#include <QTextStream>

// The host grows with the component server; until then it says so.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "Corliss Voice Editor: the libraries are built; the host window is not available yet.\n";
    return 0;
}
