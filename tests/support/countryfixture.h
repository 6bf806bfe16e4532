// A small country file for the window tests: a few entities of the country-files layout
// (cty.csv) with a version entry newer than any packaged file, put in the scratch folder and
// made the process's shared book; and the book with no file at all. The destructor gives the
// process the packaged file back.
#pragma once

#include <string>

#include <QFile>
#include <QString>

#include "core/knowledge/countrybook.h"

namespace jurnal::test {

inline constexpr const char* kCountryFixture =
    "DL,Fed. Rep. of Germany,230,EU,14,28,51.00,-10.00,-1.0,DA DB DC DD DE DF DG DH DJ DK DL;\r\n"
    "JA,Japan,339,AS,25,45,36.40,-138.38,-9.0,JA JE JF JG JH JI JJ JK JL JM JN JO JP JQ JR JS;\r\n"
    "UA,European Russia,54,EU,16,29,53.65,-41.37,-4.0,R U =R1ABC/9;\r\n"
    "UA9,Asiatic Russia,15,AS,17,30,55.88,-84.08,-7.0,R8 R9 RA9 UA9 R0(19)[33] UA0(19)[33];\r\n"
    "I,Italy,248,EU,15,28,42.82,-12.58,-1.0,I;\r\n"
    "*IT9,Sicily,248,EU,15,28,37.50,-14.00,-1.0,IT9 IW9;\r\n"
    "VE,Canada,1,NA,5,9,44.35,78.75,5.0,VA VE =VER20991231;\r\n";

class CountryFixture {
 public:
  // `folder` is the data folder (the working directory of the test).
  explicit CountryFixture(const QString& folder, bool withFile = true) : m_folder(folder) {
    if (withFile) {
      QFile f(folder + QStringLiteral("/cty.csv"));
      if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(kCountryFixture);
    } else {
      setPackagedCountryFile("/nonexistent/cty.csv");
    }
    reloadCountryBook(folder.toStdString());
  }
  ~CountryFixture() {
    QFile::remove(m_folder + QStringLiteral("/cty.csv"));
    setPackagedCountryFile("");
    reloadCountryBook("/nonexistent");
  }
  CountryFixture(const CountryFixture&) = delete;
  CountryFixture& operator=(const CountryFixture&) = delete;

 private:
  QString m_folder;
};

}  // namespace jurnal::test
