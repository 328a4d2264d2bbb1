#pragma once

// The fixed texts of the card table page.
namespace quillane::cardtexts {

inline constexpr char kPageCaption[] = "PC Walletine";
// The frame's caption while the page is the active one (the trailing blank is ours).
inline constexpr char kActiveCaption[] = "PC Walletine ";
// The frame's caption as the page closes, until the register page takes over.
inline constexpr char kClosingCaption[] = "Errandry";

inline constexpr char kInstructions[]
    = "This form is to be used for saving all your imortant Creditcard numbers or any other important "
      "information you would need to know in case your  wallet is stolen or lost. Don't forget to Encrypt "
      "this "
      "file when you are done saving it.                               If this file does't open, it's "
      "probably "
      "encrypted, and you need to Decript it and then open it. You can also check to see if it encryped, by "
      "opening the file in Windows Notepad or any text editor. It will be totally unreadable.  Note: Write "
      "down "
      "your Password so you don't forget it. Right now, I have no way of retreiving it, if you forget it.";

inline constexpr char kOpenTitle[] = "CreditCard files only";
inline constexpr char kOpenFilter[] = "CreditCard files (*.ccf)|*.ccf|"
                                      "text files (*.txt)|*.txt|"
                                      "All files(*.*)|*.*";

inline constexpr char kSavePreset[] = "CreditCard";
inline constexpr char kSaveTitle[] = "Save ccf (CreditCard) files only";
inline constexpr char kSaveFilter[] = "CreditCard files (*.ccf)|*.ccf|"
                                      "text files (*.Doc)|*.Doc|"
                                      "All files(*.*)|*.*";

inline constexpr char kEncryptReminder[] = "Don't forget to Encrypt this file when your done saving it.";
// A failed save: %1 the file, %2 the reason.
inline constexpr char kSaveFailed[] = "The card table could not be saved as \"%1\".\r\n\r\n%2";

// Asked before the page closes while the table holds what no saved file holds.
inline constexpr char kLeaveQuestion[] = "Save changes to the card table?";

// Open of a file that is not a card table: %1 the file's name.
inline constexpr char kNotACardTable[] = "%1 is not a Quillane card table.";
inline constexpr char kCardFileEncrypted[] = "This card file is encrypted. Decrypt it first with Decrypt File.";

inline constexpr char kClearQuestion[] = "Do you want to Clear Column titles too?";

inline constexpr char kHelpMessage[]
    = " 1. If this does not print good, your print settings might have to be changed. Best results are on a "
      "Laser Printer with a good Toner Cartridge.\r\n\r\n"
      "2. It would be a good idea to save your Walletine to your flash Drive so it will be with you all the "
      "time. Also, if your Harddrive crashes, you will still have your Walletine.";

} // namespace quillane::cardtexts
