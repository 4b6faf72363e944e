// The floor of qnhost's start-up: a program that makes the QCoreApplication every command
// makes, prints one line and ends. bench/run_all.py times qnhost's console commands against it.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n", qVersion());
    return 0;
}
