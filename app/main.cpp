#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLabel placeholder(QStringLiteral("Tarvelo"));
  placeholder.setWindowTitle(QStringLiteral("Tarvelo"));
  placeholder.show();
  return QApplication::exec();
}
