#pragma once

// The fixed texts of the register page's file commands and help.
namespace quillane::registermessages {

inline constexpr char kOpenPreset[] = "Currentpage.cbk";
inline constexpr char kOpenTitle[] = "CheckBook files only";
inline constexpr char kOpenFilter[] = "CheckBook files (*.cbk)|*.cbk|"
                                      "text files (*.txt)|*.txt|"
                                      "All files(*.*)|*.*";

inline constexpr char kSaveAsPreset[] = "CurrentPage";
inline constexpr char kSaveWhenFullPreset[] = "OldPage1";
inline constexpr char kSaveTitle[] = "Save cbk (Checkbook) files only";
inline constexpr char kSaveFilter[] = "Checkbook files (*.cbk)|*.cbk|"
                                      "text files (*.Doc)|*.Doc|"
                                      "All files(*.*)|*.*";

inline constexpr char kHelpLabel[]
    = "Always save this page as Currentpage.cbk. Use the Menu Bar, File, Save As. Use The Default, it will "
      "default the name currentpage for you, just click OK. If you fill this page up, you can save the pages "
      "as "
      "Oldpage1...Oldpage2...or whatever name you want to call them. For this Save, use the command button "
      "at the "
      "bottom right screen. This will give a default name of Oldpage1. You can use that name or pick your "
      "own "
      "name for old pages.";

inline constexpr char kHelpMessage[]
    = " 1. If this does not print good, your print settings might have to be changed. Best results are on a "
      "Laser Printer with a good Toner Cartridge.\r\n\r\n"
      "2. It would be a good idea to save your Foldwright to your flash Drive so it will be with you all the "
      "time. Also, if your Harddrive crashes, you will still have your Foldwright.";

// A file that opened but holds no register page: %1 the file's name.
inline constexpr char kNotAPage[] = "%1 is not a Quillane page.";
// A page with a field longer than the page holds: %1 the file's name, %2 which field.
inline constexpr char kOverlongField[] = "%1 could not be opened.\r\n\r\n%2. The file is left as it is.";
inline constexpr char kOpenOverChanges[] = "Save changes to the page before %1 replaces it?";
// Frame caption of a page that belongs to no file yet.
inline constexpr char kFreshPageCaption[] = "Foldwright Printer";

// Clear or "Save this page when Full" on a page whose balance stops short of
// rows with amounts: %1 why it stops, %2 the rows left out, %3 the balance
// that would be carried.
inline constexpr char kCarryGapQuestion[]
    = "%1\r\n\r\n%2 left out of the balance carried to the new page, %3.\r\n\r\n"
      "Cancel to mend the page first, or Carry %3 without them.";
inline constexpr char kCarryGapUnreadable[] = "The amount in row %1 cannot be read, so the balance stops at %2.";
inline constexpr char kCarryGapStops[] = "The balance cannot be worked out past %1.";
inline constexpr char kCarryGapRow[] = "row %1";
inline constexpr char kCarryGapStartingBalance[] = "the starting balance";
inline constexpr char kCarryGapOneRow[] = "Row %1 holds an amount that is";
inline constexpr char kCarryGapRows[] = "Rows %1 to %2 hold amounts that are";
inline constexpr char kCarryGapNothing[] = "an empty balance";
inline constexpr char kCarryButton[] = "Carry";

// A failed save: %1 the file, %2 the reason.
inline constexpr char kSaveFailed[] = "The page could not be saved as \"%1\".\r\n\r\n%2";
inline constexpr char kClearedMarksNotMoved[]
    = "The page was saved as \"%1\", but the marks of its reconciled rows could not go with it.\r\n\r\n%2";

// The question at start when a recovery copy is left: %1 when the page last
// changed, %2 where it came from (one of the two texts below).
inline constexpr char kRecoveryQuestion[]
    = "The register page had changes that were not saved, last made on %1.\r\n\r\n%2\r\n\r\n"
      "Restore brings the page back as it was; Discard throws the changes away.";
inline constexpr char kRecoveryFromFile[] = "The page came from \"%1\".";
inline constexpr char kRecoveryFromNewPage[] = "The page was a new one, not yet saved in any file.";
inline constexpr char kRestoreButton[] = "Restore";
inline constexpr char kDiscardButton[] = "Discard";
// Frame caption of a restored page: the file it came from, then the mark.
inline constexpr char kRecoveredCaption[] = "%1 (recovered)";
inline constexpr char kNewPageName[] = "New page";

} // namespace quillane::registermessages
