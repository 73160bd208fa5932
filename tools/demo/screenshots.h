#pragma once

#include <QStringList>

class MainWindow;

// The demo driver and its screenshots, driven by the command line:
//   --screenshot-dir DIR       go through the program as a dealer would and
//                              write a picture of each screen into DIR:
//                              login.png, main.png (home content loaded),
//                              stocksearch.png ("FREN" searched),
//                              stokayarinti.png (the add-to-basket dialog over
//                              a stock row, quantity 3, then confirmed),
//                              sepet.png (the basket with its totals and the
//                              order choices made), onay.png (the order
//                              confirmation, then answered "Evet"),
//                              oncekiler.png (the previous orders),
//                              siparisayrinti.png (the newest order's detail),
//                              ekstre.png (the statement) and fatura.png (an
//                              invoice of the statement)
//   --quit-after-screenshots   then end the program with exit code 0
// A message box during the login is written as DIR/message.png, its text
// printed, and the program ends with 1. A salesperson acts for the first
// customer of the full list. Without --screenshot-dir nothing happens.
// Call before the start-up sequence runs.
void ScheduleScreenshots(MainWindow& mainWindow, const QStringList& arguments);
