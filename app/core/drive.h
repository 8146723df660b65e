#pragma once

class App;

// Runs the program by itself when FRETORA_DRIVE names a scenario (the end-to-end test
// and the README screenshots use it); does nothing otherwise.
//   FRETORA_DRIVE=signin:<user>:<password>  signs in through the login page, prints
//                                           "shell-shown" and closes the window
//   FRETORA_DRIVE=screenshots:<user>:<password>:<folder>
//                                           also saves login.png, shell-wide.png,
//                                           shell-narrow.png and settings.png
void driveFromEnvironment(App* app);
