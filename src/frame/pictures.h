// The pictures the program carries: the frame's 1024 × 768 background, the about window's
// 492 × 292 transceiver and the program's icon. All are drawn by the program itself.
#pragma once

#include <QIcon>
#include <QImage>

namespace jurnal {

QImage backgroundPicture();   // 1024 × 768
QImage transceiverPicture();  // 492 × 292
// The program's icon, `size` × `size` pixels with a transparent surround: a log page under a
// mast sending its waves. The desktop's menu shows the same drawing (installed at build time).
QImage programIcon(int size);
// The program's icon in the sizes window lists and task bars ask for.
QIcon programWindowIcon();

}  // namespace jurnal
