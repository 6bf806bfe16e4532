// The table of the program's own messages.
#include "core/messages.h"

namespace jurnal {
namespace {

struct MessageEntry {
  MessageCode code;
  MessageText message;
};

constexpr const char* kAdifExport = "Экспорт в ADIF";
constexpr const char* kAdifImport = "Импорт из ADIF";
constexpr const char* kTextExport = "Выгрузка базы в текст";
constexpr const char* kCountries = "Страны";
constexpr const char* kStatus = "Статус позывного";
constexpr const char* kResolve = "Страны и зоны";
constexpr const char* kConfirm = "Подтверждения";
constexpr const char* kCluster = "DX-кластер";
constexpr const char* kLotw = "Отправка в LoTW";
constexpr const char* kQslLabels = "Наклейки QSL";
constexpr const char* kCallbook = "Справочник позывных";
constexpr const char* kServer = "Сервер журнала";

// Texts exactly as the user sees them.
constexpr MessageEntry kTable[] = {
    {MessageCode::PrintFailed, {"Печать", "Не удалось напечатать отчет."}},
    {MessageCode::PdfNotWritten, {"Сохранение в PDF", "Не удалось записать файл %1."}},
    {MessageCode::BackupNotWritten,
     {"Резервная копия", "Резервная копия журнала не записана:\n%1"}},
    {MessageCode::FormUnavailable, {"Журнал", "Форма связи недоступна: процедура %1 не найдена."}},
    {MessageCode::TotalsNotRebuilt,
     {"Диплом", "Итоги по дипломам не пересчитаны: %1.  В файле Bonus остались прежние итоги."}},
    {MessageCode::LookContactHelp,
     {"LookContact",
      "Прежние связи с этим позывным.  Выберите строку стрелками или мышью и закройте окно: "
      "QTH и имя оператора выбранной связи перейдут в форму."}},
    {MessageCode::JurnalReadError, {"File Access Error", "Ошибка чтения файла Jurnal: %1"}},
    {MessageCode::ExportNotOpened,
     {kTextExport,
      "Файл %1 не удалось открыть для записи: %2.  Выгрузка отменена, файл не изменён."}},
    {MessageCode::ExportWriteFailed,
     {kTextExport, "Ошибка записи в файл %1: %2.  В файле только целые строки: %3."}},
    {MessageCode::ImportReadError, {"File Access Error", "Ошибка чтения файла jurnal.txt: %1"}},
    {MessageCode::ImportStopped, {"Загрузка базы из текста", "%1"}},
    {MessageCode::ImportLinesRefused,
     {"Загрузка базы из текста",
      "Не добавлено строк с ошибками: %1.  Первая из них — строка %2 файла jurnal.txt: %3."}},
    {MessageCode::ImportDatesRolledOver,
     {"Загрузка базы из текста",
      "Даты с несуществующим днём или месяцем (например, 31/02) перенесены на следующие дни "
      "в связях: %1."}},
    {MessageCode::ControlsReplaced,
     {"Управляющие символы", "Управляющие символы заменены пробелами в связях: %1."}},
    {MessageCode::TxtLineNotContact,
     {"Загрузка базы из текста", "неполная строка без даты и позывного"}},
    {MessageCode::TxtPointsOutOfRange,
     {"Загрузка базы из текста", "очки \"%1\" вне пределов от -32768 до 32767"}},
    {MessageCode::TxtFrequencyOutOfRange,
     {"Загрузка базы из текста", "частота \"%1\" отрицательна или слишком велика"}},
    {MessageCode::AdifWrongExtension,
     {kAdifExport, "Файл %1: нужно расширение .adi, .adif или .adx."}},
    {MessageCode::AdifExportNotOpened,
     {kAdifExport, "Файл %1 не удалось открыть для записи: %2.  Экспорт отменён."}},
    {MessageCode::AdifExportWriteFailed,
     {kAdifExport, "Ошибка записи в файл %1: %2.  Записано связей: %3."}},
    {MessageCode::AdifExportCancelled,
     {kAdifExport, "Экспорт прерван.  В файл %1 записано связей: %2."}},
    {MessageCode::AdifExportDone, {kAdifExport, "В файл %1 записано связей: %2."}},
    {MessageCode::AdifImportWrongExtension,
     {kAdifImport, "Файл %1: нужно расширение .adi, .adif или .adx."}},
    {MessageCode::AdifImportNotOpened,
     {kAdifImport, "Файл %1 не открыт: %2.  Ничего не добавлено."}},
    {MessageCode::AdifImportDone, {kAdifImport, "%1"}},
    {MessageCode::AdifImportReadError, {kAdifImport, "Ошибка чтения файла %1: %2.\n%3"}},
    {MessageCode::AdifImportCancelled, {kAdifImport, "Импорт прерван.\n%1"}},
    {MessageCode::AdifImportEmpty, {kAdifImport, "В файле нет записей."}},
    {MessageCode::WsjtxSettingsNotSaved, {"WSJT-X", "Настройки приёма не записаны в %1."}},
    {MessageCode::WsjtxContactNotSaved, {"WSJT-X", "Связь %1 не записана в журнал: %2"}},
    {MessageCode::RigSettingsNotSaved, {"Трансивер", "Настройки трансивера не записаны в %1."}},
    {MessageCode::StationNotSaved, {"Станция", "Настройки станции не записаны в %1."}},
    {MessageCode::CallWithoutEntity, {"Страны", "страна не определена"}},
    {MessageCode::CountryDataLoading, {"Страны", "чтение файла стран…"}},
    {MessageCode::LocatorRefused,
     {"Станция",
      "«%1» — не локатор.  Локатор QTH — это 4, 6 или 8 знаков: две буквы от A до R, две "
      "цифры, затем по желанию две буквы от A до X и две цифры, например KO85 или KO85ts."}},
    {MessageCode::AdifNoCallNoDate, {kAdifImport, "нет ни позывного (CALL), ни даты (QSO_DATE)"}},
    {MessageCode::AdifTooManyFields, {kAdifImport, "в записи больше %1 полей"}},
    {MessageCode::AdifHeaderNotClosed,
     {kAdifImport, "заголовок не закрыт (нет </HEADER>): запись внутри него не добавлена"}},
    {MessageCode::AdifImportStoppedAt, {kAdifImport, "импорт остановлен на записи %1: %2"}},
    {MessageCode::AdifImportStopped,
     {kAdifImport,
      "Импорт остановлен на записи %1: %2.  Записи, добавленные до остановки, сохранены; "
      "устраните причину и загрузите файл снова: они будут пропущены как повторы.\n%3"}},
    {MessageCode::AdifExportDoneAscii,
     {kAdifExport,
      "В файл %1 записано связей: %2.\nВ %3 из них кириллица записана латиницей: ADI допускает "
      "только ASCII.  Формат ADX сохраняет кириллицу."}},
    {MessageCode::WsjtxContactsNotSaved,
     {"WSJT-X", "Ещё связей из WSJT-X не записано в журнал: %1 (последняя — %2)"}},
    {MessageCode::NotRegularFile, {"Файл", "это не обычный файл, а канал или устройство"}},
    {MessageCode::ForeignText, {"", "%1"}},
    {MessageCode::AdifFieldTooLong, {kAdifImport, "поле длиннее 1 МБ"}},
    {MessageCode::AdifEndsInField, {kAdifImport, "файл кончается внутри поля"}},
    {MessageCode::AdifEndsInRecord, {kAdifImport, "файл кончается внутри записи"}},
    {MessageCode::AdifNoDate, {kAdifImport, "нет даты (QSO_DATE)"}},
    {MessageCode::AdifBadDate, {kAdifImport, "неверная дата QSO_DATE \"%1\""}},
    {MessageCode::LogNotOpen, {"Журнал", "журнал не открыт"}},
    {MessageCode::FileBusy, {"Файл", "файл занят другой программой"}},
    {MessageCode::FileNotFound, {"Файл", "файл не найден"}},
    {MessageCode::FileNoAccess, {"Файл", "нет доступа к файлу"}},
    {MessageCode::DiskFull, {"Файл", "нет места на диске"}},
    {MessageCode::FileTooLarge, {"Файл", "превышен допустимый размер файла"}},
    {MessageCode::FileIsFolder, {"Файл", "это папка, а не файл"}},
    {MessageCode::JurnalNotOpened, {"Журнал", "не удалось открыть файл Jurnal"}},
    {MessageCode::ExchangeNotOpened, {"Файл", "файл %1 не открыт: %2"}},
    {MessageCode::ExchangeNotOpenedToWrite, {"Файл", "файл %1 не открыт для записи: %2"}},
    {MessageCode::ExchangeWriteFailed, {"Файл", "ошибка записи в %1: %2"}},
    {MessageCode::ExchangeReadFailed, {"Файл", "ошибка чтения файла %1: %2"}},
    {MessageCode::JurnalReadFailed, {"Журнал", "ошибка чтения файла Jurnal: %1"}},
    {MessageCode::KeysNotBuilt, {"Журнал", "ключи файла Jurnal не построены: %1"}},
    {MessageCode::TxtImportStoppedAt,
     {"Загрузка базы из текста",
      "Загрузка остановлена на строке %1 файла jurnal.txt.  Ошибка: %2.  Добавлено записей: %3; "
      "следующую загрузку начните со строки %1."}},
    {MessageCode::TxtImportTornLine,
     {"Загрузка базы из текста", "Неполная последняя строка %1 файла jurnal.txt не добавлена."}},
    {MessageCode::AdifImportCounts,
     {kAdifImport, "Добавлено записей: %1, пропущено повторов: %2, ошибок: %3."}},
    {MessageCode::AdifImportFirstFailure, {kAdifImport, "Первая ошибка — запись %1: %2."}},
    {MessageCode::CountryFileNotRead, {kCountries, "файл стран %1 не прочитан: %2"}},
    {MessageCode::CountryFileTooLarge, {kCountries, "файл стран %1 не принят: он больше %2 МиБ"}},
    {MessageCode::CountryFileForeign,
     {kCountries, "файл %1 не принят: это не файл стран (cty.csv или cty.dat)"}},
    {MessageCode::CountryFileBadLine, {kCountries, "файл стран %1 не принят: строка %2: %3"}},
    {MessageCode::CountryFileNoEntities,
     {kCountries, "файл стран %1 не принят: в нем нет ни одной страны"}},
    {MessageCode::CountryFieldCount, {kCountries, "полей %1 вместо %2"}},
    {MessageCode::CountryBadNumber, {kCountries, "поле %1: неверное значение \"%2\""}},
    {MessageCode::CountryBadContinent, {kCountries, "неверный континент \"%1\""}},
    {MessageCode::CountryBadPrefix, {kCountries, "неверный префикс или позывной \"%1\""}},
    {MessageCode::CountryNoPrefixes,
     {kCountries, "список префиксов страны не закончен точкой с запятой"}},
    {MessageCode::CountryBadText, {kCountries, "двоичные данные вместо текста"}},
    {MessageCode::CountryFileRefused,
     {kCountries, "Из папки данных: %2.  Вместо него используется файл %3."}},
    {MessageCode::NoCountryData,
     {kCountries,
      "Нет данных о странах: в папке данных нет файла cty.csv или cty.dat, а файл %1 (пакет "
      "hamradio-files) не прочитан.  Страны, зоны и расстояния не определяются."}},
    {MessageCode::NoCountryDataShort, {kCountries, "нет данных о странах"}},
    {MessageCode::StatusNewCountry, {kStatus, "Новая страна"}},
    {MessageCode::StatusNewOnBand, {kStatus, "Новая страна на диапазоне"}},
    {MessageCode::StatusNewModeOnBand, {kStatus, "Новый вид работы на диапазоне"}},
    {MessageCode::StatusWorkedBefore, {kStatus, "Уже работали: %1"}},
    {MessageCode::StatusConfirmed, {kStatus, "Подтверждена"}},
    {MessageCode::ResolveFailed,
     {kResolve,
      "Страны и зоны связей определены не все: %1.  Остальные будут определены при "
      "следующем открытии журнала."}},
    {MessageCode::ResolveDone, {kResolve, "Страны и зоны определены заново для связей: %1."}},
    {MessageCode::ResolveNoCountryData,
     {kResolve, "Нет данных о странах: файл стран не прочитан, связи не определены."}},
    {MessageCode::StoreDuplicateKey, {"", "%1"}},
    {MessageCode::StoreNotOpen, {"", "file is not open"}},
    {MessageCode::StoreRecordNotFound, {"", "record not found"}},
    {MessageCode::StoreReadOnly, {"", "attempt to write a readonly database"}},
    {MessageCode::TotalsLogNotRead, {"", "the contact log could not be read: %1"}},
    {MessageCode::WsjtxLogReadOnly, {"WSJT-X", "журнал открыт только для чтения"}},
    {MessageCode::WsjtxLogNotOpened, {"WSJT-X", "журнал не открывается: %1"}},
    {MessageCode::WsjtxNoContact, {"WSJT-X", "в сообщении нет ни одной связи"}},
    {MessageCode::WsjtxContactLogged, {"WSJT-X", "Связь %1 из WSJT-X записана в журнал"}},
    {MessageCode::ConfirmSummary,
     {kConfirm, "%1 подтверждено, %2 уже было, %3 неоднозначно, %4 не найдено (файл %5)"}},
    {MessageCode::ConfirmAllFound,
     {kConfirm, "%1 подтверждено, %2 уже было, %3 неоднозначно, 0 не найдено"}},
    {MessageCode::ConfirmNotOpened, {kConfirm, "Файл %1 не открыт: %2.  Ничего не отмечено."}},
    {MessageCode::ConfirmNotAReport,
     {kConfirm,
      "В файле %1 нет записей ADIF: это не отчёт LoTW или eQSL (возможно, страница с ошибкой "
      "входа).  Ничего не отмечено."}},
    {MessageCode::ConfirmFailed, {kConfirm, "Подтверждения отмечены не все: %1."}},
    {MessageCode::ConfirmUnmatchedNotSaved,
     {kConfirm, "Ненайденные подтверждения не записаны в %1: %2."}},
    {MessageCode::ClusterNoHost,
     {kCluster, "Узел DX-кластера не задан: «Настройки» → «DX-кластер...»."}},
    {MessageCode::ClusterConnecting, {kCluster, "Соединение с %1..."}},
    {MessageCode::ClusterConnected, {kCluster, "Подключено к %1 как %2"}},
    {MessageCode::ClusterReconnecting,
     {kCluster, "Связь с %1 прервана (%2); новая попытка через %3 с"}},
    {MessageCode::ClusterNoLoginCall,
     {kCluster,
      "Не задан позывной для входа в кластер: укажите его в «Настройки» → «DX-кластер...» "
      "или позывной станции в «Станция...»."}},
    {MessageCode::ClusterNotSaved, {kCluster, "Настройки DX-кластера не записаны в %1."}},
    {MessageCode::ConfirmSettingsNotSaved, {kConfirm, "Настройки подтверждений не записаны в %1."}},
    {MessageCode::LotwTqslMissing,
     {kLotw,
      "Программа TrustedQSL (%1) не найдена.  Установите её командой\n"
      "    sudo apt install trustedqsl\n"
      "и заведите в ней сертификат позывного и место станции (Station Location)."}},
    {MessageCode::LotwNoLocation,
     {kLotw, "Не задано место станции: имя места станции (Station Location) из TrustedQSL."}},
    {MessageCode::LotwNothingToSend,
     {kLotw, "Отправлять в LoTW нечего: все связи уже отмечены как отправленные."}},
    {MessageCode::LotwNothingSignable,
     {kLotw,
      "Отправлять в LoTW нечего: у всех %1 неотправленных связей нет позывного, даты, "
      "времени, диапазона или вида работы, без которых связь не подписать."}},
    {MessageCode::LotwUploaded,
     {kLotw, "В LoTW отправлено связей: %1.  Они отмечены как отправленные %2."}},
    {MessageCode::LotwSkippedNote,
     {kLotw, "Не отправлено связей без позывного, даты, времени, диапазона или вида работы: %1."}},
    {MessageCode::LotwChangedNote,
     {kLotw,
      "Изменено или удалено во время отправки: %1; они не отмечены как отправленные, "
      "изменённые уйдут со следующей отправкой."}},
    {MessageCode::LotwFailed,
     {kLotw,
      "Связи в LoTW не отправлены: %1 (код завершения tqsl %2).\n\nСообщение TrustedQSL:\n%3"
      "\n\nНи одна связь не отмечена как отправленная."}},
    {MessageCode::LotwNotStarted,
     {kLotw, "Программа %1 не запустилась: %2.  Ни одна связь не отмечена как отправленная."}},
    {MessageCode::LotwCancelled,
     {kLotw, "Отправка в LoTW прервана.  Ни одна связь не отмечена как отправленная."}},
    {MessageCode::LotwNotCollected, {kLotw, "Связи для LoTW не собраны: %1."}},
    {MessageCode::LotwNotMarked,
     {kLotw,
      "TrustedQSL отправил связи в LoTW, но отметки об отправке не записаны: %1.  Следующая "
      "отправка повторит эти связи, LoTW примет их как уже полученные."}},
    {MessageCode::LotwNotWritten,
     {kLotw, "Файл связей для TrustedQSL %1 не записан: %2.  Ничего не отправлено."}},
    {MessageCode::LotwRunning, {kLotw, "TrustedQSL подписывает и отправляет связей: %1"}},
    {MessageCode::LotwExit1,
     {kLotw, "подпись отменена в TrustedQSL (например, не введён пароль сертификата)"}},
    {MessageCode::LotwExit2, {kLotw, "LoTW отклонил файл"}},
    {MessageCode::LotwExit3, {kLotw, "сервер LoTW дал непонятный ответ"}},
    {MessageCode::LotwExit4,
     {kLotw, "ошибка TrustedQSL (например, нет сертификата позывного для места станции)"}},
    {MessageCode::LotwExit5, {kLotw, "ошибка библиотеки TrustedQSL при подписи"}},
    {MessageCode::LotwExit6, {kLotw, "TrustedQSL не смог открыть файл связей"}},
    {MessageCode::LotwExit7, {kLotw, "TrustedQSL не смог записать подписанный файл"}},
    {MessageCode::LotwExit8,
     {kLotw,
      "ни одна связь не подписана: все уже отправлялись из TrustedQSL раньше или лежат вне "
      "диапазона дат"}},
    {MessageCode::LotwExit9,
     {kLotw,
      "подписана и отправлена только часть связей, остальные уже отправлялись из TrustedQSL "
      "раньше или лежат вне диапазона дат"}},
    {MessageCode::LotwExit10,
     {kLotw,
      "ошибка в командной строке tqsl (например, в TrustedQSL нет места станции с таким "
      "именем)"}},
    {MessageCode::LotwExit11, {kLotw, "нет связи с LoTW (нет сети или сервер недоступен)"}},
    {MessageCode::LotwExitOther, {kLotw, "TrustedQSL завершился с неизвестным кодом"}},
    {MessageCode::LotwExitCrashed, {kLotw, "TrustedQSL завершился аварийно"}},
    {MessageCode::QslLabelsMarkSent, {kQslLabels, "Отметить как отправленные?"}},
    {MessageCode::QslLabelsNotMarked, {kQslLabels, "Карточки не отмечены как отправленные: %1."}},
    {MessageCode::QslLabelsSkipped,
     {kQslLabels, "Отмечено отправленными: %1; связей, удалённых за это время: %2."}},
    {MessageCode::QslLabelsBadMargins,
     {kQslLabels, "Поля слишком велики: наклейка должна быть не меньше %1 × %2 мм."}},
    {MessageCode::QslLabelsBadDate, {kQslLabels, "«%1» — не дата (дд.мм.гггг)."}},
    {MessageCode::QslLabelsNoCallsign, {kQslLabels, "Введите позывной."}},
    {MessageCode::StatsNotSaved, {"Статистика", "Не удалось записать файл %1."}},
    {MessageCode::StatsNotRead, {"Статистика", "Журнал не прочитан для статистики:\n%1"}},
    {MessageCode::StatsNotADate,
     {"Статистика", "«%1» — не дата. Введите дату как дд.мм.гггг или оставьте поле пустым."}},
    {MessageCode::StoreFileNotFound, {"", "File Not Found"}},
    {MessageCode::StoreAccessDenied, {"", "Access Denied"}},
    {MessageCode::StoreEmptyCopy, {"", "an empty database, no %1 table"}},
    {MessageCode::StoreNoRoomForKeys, {"", "database or disk is full: no room for the keys"}},
    {MessageCode::StoreNoRoomLoadRemoved,
     {"", "database or disk is full: no room for the keys, the records of this load were removed"}},
    {MessageCode::StorePathFailed, {"", "%1: %2"}},
    {MessageCode::LogLockHeld, {"", "the log is open in another program"}},
    {MessageCode::BackupNoLog, {"", "%1: no log to back up"}},
    {MessageCode::RestoreNoSuchFile, {"", "%1: no such file"}},
    {MessageCode::RestoreFolder, {"", "%1: a folder, not a file"}},
    {MessageCode::RestoreNotRegular, {"", "%1: not a regular file (a pipe, a device or a socket)"}},
    {MessageCode::RestoreNotSound, {"", "%1: not a sound log file (%2)"}},
    {MessageCode::RestoreNotOpenable, {"", "%1: not a log this program can open (%2)"}},
    {MessageCode::RestoreAsideFailed, {"", "the current log could not be saved aside: %1"}},
    {MessageCode::WsjtxListening, {"WSJT-X", "приём на порту %1"}},
    {MessageCode::WsjtxBadAddress, {"WSJT-X", "Неверный адрес: %1"}},
    {MessageCode::ReportPage, {"Отчёт", "Страница"}},
    {MessageCode::ClusterNoAnswer, {kCluster, "нет ответа"}},
    {MessageCode::ClusterClosedByNode, {kCluster, "узел закрыл соединение"}},
    {MessageCode::ClusterOffline, {kCluster, "Не подключено"}},
    {MessageCode::ClusterNotSent, {kCluster, "Нет связи с узлом: «%1» не отправлено."}},
    {MessageCode::ClusterSpotNoCall,
     {kCluster, "Для спота нужны позывной корреспондента и частота в кГц."}},
    {MessageCode::SpotWorked, {kStatus, "Работали"}},
    {MessageCode::CallbookNotFound, {kCallbook, "Справочник: %1 не найден."}},
    {MessageCode::CallbookWrongLogin,
     {kCallbook, "Справочник: неверное имя пользователя или пароль."}},
    {MessageCode::CallbookNoNetwork, {kCallbook, "Справочник недоступен: %1."}},
    {MessageCode::CallbookTimeout, {kCallbook, "Справочник не ответил за %1 с."}},
    {MessageCode::CallbookBadAnswer, {kCallbook, "Справочник прислал непонятный ответ: %1."}},
    {MessageCode::CallbookDtdRefused,
     {kCallbook, "Ответ справочника содержит объявление DTD и не прочитан."}},
    {MessageCode::CallbookTooLarge, {kCallbook, "Ответ справочника больше %1 КБ и не прочитан."}},
    {MessageCode::CallbookServiceError, {kCallbook, "Справочник: %1."}},
    {MessageCode::CallbookNoPassword,
     {kCallbook, "Пароль справочника не задан: «Настройки» → «Справочник позывных...»."}},
    {MessageCode::CallbookNoService,
     {kCallbook, "Справочник не выбран: «Настройки» → «Справочник позывных...»."}},
    {MessageCode::CallbookLoggedIn, {kCallbook, "Вход выполнен: %1, пользователь %2."}},
    {MessageCode::CallbookPasswordInFile,
     {kCallbook,
      "Хранилище секретов рабочего стола не найдено: пароль хранится в файле %1, доступном "
      "только вам."}},
    {MessageCode::CallbookPasswordInStore,
     {kCallbook, "Пароль хранится в хранилище секретов рабочего стола."}},
    {MessageCode::CallbookPasswordNotSaved, {kCallbook, "Пароль не сохранён: %1."}},
    {MessageCode::CallbookNotSaved, {kCallbook, "Настройки справочника не записаны в %1."}},
    {MessageCode::ServerUriNoScheme,
     {kServer,
      "Адрес сервера должен начинаться с postgresql://, например "
      "postgresql://op1@clubpc:5432/clublog."}},
    {MessageCode::ServerUriBadCharacter,
     {kServer,
      "В адресе сервера пробел или управляющий символ: такие символы записываются как %XX."}},
    {MessageCode::ServerUriBadEscape,
     {kServer,
      "В адресе сервера неверная запись «%1»: после % стоят две шестнадцатеричные цифры, "
      "кроме 00."}},
    {MessageCode::ServerUriBadHost, {kServer, "«%1» в адресе сервера — не имя компьютера."}},
    {MessageCode::ServerUriBadPort,
     {kServer, "Порт «%1» в адресе сервера должен быть числом от 1 до 65535."}},
    {MessageCode::ServerUriBadParameter,
     {kServer, "Параметр «%1» в адресе сервера записывается как имя=значение."}},
    {MessageCode::ServerUriHasPassword,
     {kServer,
      "Адрес сервера содержит пароль, а пароль не записывается в config.ini. Уберите его из "
      "адреса и введите в поле «Пароль» (он сохранится в хранилище секретов) или в файл "
      "~/.pgpass."}},
    {MessageCode::ServerEmptyIsLocal,
     {kServer, "Адрес пуст: журнал ведётся в папке данных (SQLite), проверять нечего."}},
    {MessageCode::ServerReady, {kServer, "Соединение установлено: журнал на сервере готов."}},
    {MessageCode::ServerChosenNextStart,
     {kServer,
      "Сервер журнала сохранён: %1. Журнал на сервере откроется при следующем запуске "
      "программы; до тех пор окна работают с прежним журналом."}},
    {MessageCode::LocalChosenNextStart,
     {kServer,
      "Сервер журнала не задан: при следующем запуске программы откроется журнал в папке "
      "данных; до тех пор окна работают с прежним журналом."}},
    {MessageCode::ServerNotSaved, {kServer, "Настройка сервера журнала не записана в %1."}},
    {MessageCode::ServerPasswordNotSaved, {kServer, "Пароль сервера не сохранён: %1."}},
    {MessageCode::ServerPasswordInFile,
     {kServer,
      "Хранилища секретов нет: введённый пароль хранится в файле %1, доступном только вам. "
      "Без пароля действует ~/.pgpass."}},
    {MessageCode::ServerPasswordInStore,
     {kServer,
      "Введённый пароль хранится в хранилище секретов рабочего стола. Без пароля действует "
      "~/.pgpass."}},
    {MessageCode::ServerUriInvalid,
     {kServer, "«%1» — не адрес сервера журнала (postgresql://пользователь@компьютер/база): %2."}},
    {MessageCode::ServerNoAnswer, {kServer, "Сервер журнала %1 не ответил за отведённое время."}},
    {MessageCode::ServerPasswordRefused,
     {kServer, "Сервер журнала не принял пароль пользователя %1: %2."}},
    {MessageCode::ServerForeignDatabase,
     {kServer, "В базе данных сервера чужие данные под именем jurnal, она не тронута: %1."}},
    {MessageCode::ServerOtherVersion,
     {kServer,
      "Журнал на сервере другой версии (%1), программа работает с версией %2; он не тронут."}},
    {MessageCode::ServerNoLog,
     {kServer,
      "В базе данных сервера ещё нет журнала: создайте его командой jurnal-cli server-init."}},
    {MessageCode::ServerFailed, {kServer, "Сервер журнала сообщил об ошибке: %1."}},
    {MessageCode::ServerLinkLost, {kServer, "Связь с сервером журнала прервалась: %1."}},
    {MessageCode::ServerLogNotEmpty,
     {kServer, "Журнал на сервере не пуст (связей: %1): копирование в него отменено."}},
    {MessageCode::ServerPushFailed,
     {kServer, "Журнал не скопирован на сервер, журнал на сервере остался пустым: %1"}},
    {MessageCode::ServerPullFailed,
     {kServer, "Журнал не скопирован с сервера, журнал в папке остался пустым: %1"}},
    {MessageCode::ServerFolderNotEmpty,
     {kServer,
      "Журнал в папке не пуст (связей: %1, итогов: %2): копирование с сервера в него отменено."}},
    {MessageCode::ServerBadRow,
     {kServer, "Строка таблицы %1 на сервере записана не этой программой."}},
    {MessageCode::ContactRemovedMeanwhile,
     {"Связь удалена",
      "Эта связь удалена на другом рабочем месте или в другом окне после того, как вы её "
      "открыли. Изменения не записаны."}},
    {MessageCode::ContactRemovedBeforeDelete,
     {"Связь удалена",
      "Эта связь уже удалена на другом рабочем месте или в другом окне после того, как вы её "
      "открыли."}},
    {MessageCode::ContactChangedMeanwhile,
     {"Связь изменена",
      "Эту связь изменили на другом рабочем месте или в другом окне после того, как вы её "
      "открыли. Теперь в журнале: %1.\n\nЗаписать вашу версию поверх этих изменений?"}},
    {MessageCode::ContactDeleteChangedMeanwhile,
     {"Связь изменена",
      "Эту связь изменили на другом рабочем месте или в другом окне после того, как вы её "
      "открыли. Теперь в журнале: %1.\n\nВсё равно удалить её?"}},
    {MessageCode::ServerChangedMeanwhile,
     {kServer,
      "Правка связи с %1 от %2 не попала на сервер: на другом рабочем месте эту связь изменили "
      "раньше. Журнал показывает их вариант."}},
    {MessageCode::ServerRemovedMeanwhile,
     {kServer,
      "Правка связи с %1 от %2 не попала на сервер: на другом рабочем месте эту связь удалили "
      "раньше."}},
    {MessageCode::LinkBothHold,
     {kServer,
      "И журнал в папке (связей: %1), и журнал на сервере (связей: %2) не пусты: связать их "
      "нельзя, оба не тронуты."}},
    {MessageCode::LinkOtherLog,
     {kServer,
      "Журнал в папке — копия другого журнала на сервере; с этим сервером он не связан и не "
      "тронут."}},
    {MessageCode::LinkNotLinked,
     {kServer,
      "Журнал в папке ещё не связан с сервером: свяжите его командой jurnal-cli server-link."}},
    {MessageCode::LinkSingleStation,
     {kServer, "Журнал в папке открыт только для чтения: связать его с сервером нельзя."}},
    {MessageCode::LinkDown,
     {kServer, "Нет связи с сервером журнала: изменения ждут отправки в папке журнала."}},
};

}  // namespace

MessageText messageText(MessageCode code) {
  for (const auto& e : kTable)
    if (e.code == code) return e.message;
  return {"", ""};
}

namespace {

// %1, %2… of `pattern` replaced by `values[0]`, `values[1]`…; each inserted once, never rescanned.
template <typename Values>
std::string fill(std::string_view pattern, const Values& values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const std::size_t n = static_cast<std::size_t>(next - '1');
    if (pattern[i] == '%' && next >= '1' && next <= '9' && n < values.size()) {
      out += values.begin()[n];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

std::string messageWith(MessageCode code, std::initializer_list<std::string_view> values) {
  return fill(messageText(code).text, values);
}

std::string messageWithAll(MessageCode code, const std::vector<std::string>& values) {
  return fill(messageText(code).text, values);
}

std::string fillPlaceholders(std::string_view pattern,
                             std::initializer_list<std::string_view> values) {
  return fill(pattern, values);
}

}  // namespace jurnal
