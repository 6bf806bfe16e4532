// The names of the window procedures, each written once. A procedure is started by its name,
// and the name is also the section of the settings file that keeps its window's place: the
// stored spelling and letter case (zagruzka, Vyvod, setings) stay as every existing
// config.ini has them.
#pragma once

#include <QLatin1StringView>

namespace jurnal::name {

// Each constant is spelt as the name it holds, not with the house's k prefix.
// NOLINTBEGIN(readability-identifier-naming)

// The main frame's own section (it is no procedure and is never started by name).
inline constexpr QLatin1StringView Main{"Main"};

inline constexpr QLatin1StringView BrowseJurnal{"BrowseJurnal"};  // the log list
inline constexpr QLatin1StringView UpdateJurnal{"UpdateJurnal"};  // the contact form
inline constexpr QLatin1StringView LookContact{"LookContact"};    // earlier contacts of a callsign
inline constexpr QLatin1StringView Diplom{"Diplom"};              // the diploma totals
inline constexpr QLatin1StringView Vyvod{"Vyvod"};                // export to jurnal.txt
inline constexpr QLatin1StringView zagruzka{"zagruzka"};          // import from jurnal.txt
inline constexpr QLatin1StringView AdifVyvod{"AdifVyvod"};        // export to an ADIF file
inline constexpr QLatin1StringView AdifZagruzka{"AdifZagruzka"};  // import from an ADIF file
inline constexpr QLatin1StringView setings{"setings"};            // the settings dialog
inline constexpr QLatin1StringView phonetics{"phonetics"};        // the phonetic alphabet
inline constexpr QLatin1StringView programm{"programm"};          // the about window
inline constexpr QLatin1StringView RigSetup{"RigSetup"};          // the transceiver's settings
inline constexpr QLatin1StringView WsjtxSetup{"WsjtxSetup"};      // the WSJT-X listener's settings
inline constexpr QLatin1StringView StationSetup{"StationSetup"};  // the station's callsign, locator
inline constexpr QLatin1StringView ClusterSetup{"ClusterSetup"};  // the DX cluster's node
// Every contact's country resolved again (the menu), and the contacts without one (at start).
inline constexpr QLatin1StringView ResolveCountries{"ResolveCountries"};
inline constexpr QLatin1StringView ResolveNew{"ResolveNew"};
// A LoTW or eQSL report's confirmations matched to the log and marked.
inline constexpr QLatin1StringView ConfirmLoad{"ConfirmLoad"};
// What counts as a confirmation (eQSL or not), in the settings.
inline constexpr QLatin1StringView ConfirmSetup{"ConfirmSetup"};
// The contacts not yet sent signed by TrustedQSL and uploaded to LoTW.
inline constexpr QLatin1StringView LotwUpload{"LotwUpload"};
inline constexpr QLatin1StringView ClusterSpots{"ClusterSpots"};  // the DX cluster's spots
// The callbook: service, user, address and password.
inline constexpr QLatin1StringView CallbookSetup{"CallbookSetup"};

// The report parameter dialogs and the reports they start.
inline constexpr QLatin1StringView GetRadio{"GetRadio"};
inline constexpr QLatin1StringView GetDiplom{"GetDiplom"};
inline constexpr QLatin1StringView getdate{"getdate"};
inline constexpr QLatin1StringView getdateADIF{"getdateADIF"};  // the period of the ADIF export
inline constexpr QLatin1StringView PrintJurBandKey{"PrintJUR:BAND_KEY"};
inline constexpr QLatin1StringView PrintJurRadioKey{"PrintJUR:RADIO_KEY"};
inline constexpr QLatin1StringView PrintJurDiplomKey{"PrintJUR:DIPLOM_KEY"};
inline constexpr QLatin1StringView PrintJurIndex{"PrintJUR:INDEX"};
// Paper QSL labels: the dialog choosing contacts and sheet, and the labels report.
inline constexpr QLatin1StringView QslLabels{"QslLabels"};
inline constexpr QLatin1StringView PrintQslLabels{"PrintQSL:LABELS"};
// The statistics window.
inline constexpr QLatin1StringView Statistics{"Statistics"};
inline constexpr QLatin1StringView Awards{"Awards"};  // the awards window «Дипломы»
// Where the log is kept: the data folder or the club's PostgreSQL server.
inline constexpr QLatin1StringView ServerSetup{"ServerSetup"};
// NOLINTEND(readability-identifier-naming)

}  // namespace jurnal::name
