// Names of saved pages and the texts of the page mail, free of windows so that they can be
// checked on their own. Every file or folder name made from a page's title or address goes
// through MakeSafeFileName.
#pragma once
#include "platform/Afx.h"

// The one rule for a name made from page text: the characters \ / : * ? " < > | and control
// characters become "_", a device name of the system (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with
// or without an extension) gets a leading "_", a name of dots only becomes "_", and the result
// is cut to at most limit bytes on a character boundary.
CString MakeSafeFileName(const CString& name, int limit = 220);

// The last part of an address as a name: "/" as "\", one trailing "\" dropped, the text after
// the last "\", ":" as "_", cut before the first "?" standing after the first character.
CString PageNameFromAddress(const CString& address);

// Save Whole Content in automatic mode: the target in folder for the page name (extension
// ".htm" unless ".htm" or ".html"; "[n]" after the stem while the file exists) and its
// companion folder (the target less its extension, "_files\").
void AutomaticSaveTarget(const CString& folder, const CString& name, CString& target, CString& companion);
// Save Whole Content in the save dialog: the chosen path keeps ".htm" or ".html" and its
// companion folder is the path less the extension; any other path gets ".htm" appended and
// the companion folder is the path as chosen; "_files\" follows either.
void InteractiveSaveTarget(const CString& chosen, CString& target, CString& companion);

// The address up to and including its last "/".
CString AddressBase(const CString& address);
// The scheme and host of a base address: up to, not including, its third "/".
CString AddressRoot(const CString& base);
// Makes an address found in a page absolute (see the save of a whole page).
void ResolvePageUrl(const CString& base, const CString& root, CString& address);

// The name of a page for the mail: for "file:" and "http:" names the part after the last "/"
// (one trailing "/" dropped) with ":" as "_".
CString MailNameOf(const CString& name);
// Percent-encodes "%", "&", "#", "?", "\"", "<", ">", blanks and control characters; other
// bytes, also those above 127, stay.
CString EncodeMailtoPart(const CString& text);
// "mailto:?subject=" + subject + "&body=" + body, both encoded.
CString ComposeMailtoText(const CString& subject, const CString& body);
// A local page's path from its "file:" address: from the ninth character on, "/" as "\",
// percent-escapes decoded.
CString LocalPathFromFileUrl(const CString& address);
// Puts text where "%1" stands in registered parameters; without "%1" the text is appended
// in double quotes (any double quote inside as "%22").
CString PlaceCommandText(const CString& parameters, const CString& text);
// The program and parameters of a registered command: environment variables expanded first,
// then split as the shell's open commands are.
void SplitRegisteredCommand(const CString& command, CString& program, CString& parameters);
