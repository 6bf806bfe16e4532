// Writes the program's icon as PNG files for the desktop's icon theme:
//   jurnal-makeicons OUTDIR SIZE...  ->  OUTDIR/<size>x<size>/apps/jurnal.png
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QImage>

#include "frame/pictures.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: jurnal-makeicons OUTDIR SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const QString dir =
        QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
    if (size <= 0 || !QDir().mkpath(dir) ||
        !jurnal::programIcon(size).save(dir + QStringLiteral("/jurnal.png"))) {
      std::fprintf(stderr, "jurnal-makeicons: cannot write the %s pixel icon into %s\n", argv[i],
                   argv[1]);
      return 1;
    }
  }
  return 0;
}
