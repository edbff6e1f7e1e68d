// String and number helpers on zero-terminated 8-bit (Mac OS Roman) text, in place.
#pragma once

// The locale's separators, read once at start-up and used by every writer of numbers for people.
extern char decimalPoint;
extern char thousandSeparator;

char* uppercase(char* s);
char* lowercase(char* s);
// Every ',' becomes '.', so a decimal comma parses; returns s.
char* comma2point(char* s);
char* point2comma(char* s);
// Every TAB becomes a blank and each run of blanks becomes one blank.
char* removeSpaces(char* s);
// Removes leading and trailing blanks, CRs and '"' characters.
char* cutSpaces(char* s);
// Converts the characters of foreign (DOS, Latin-1) text files to Mac OS Roman.
char* traslateDOS(char* s);
