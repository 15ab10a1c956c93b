/*
 * Supplies the French wording for the status bar, the options, the scheduler, the playlist, the
 * main window and the YouTube playback test, as a constant table that is copied into the shared
 * lookup tables at start-up. AddOptionsTranslations passes the view kOptionsTranslations of the
 * rows to AddTranslations, which makes one English and one French entry of each row. A later
 * Translate reads those copies, not the rows.
 */
#include "core/translations/tables.h"

namespace {

// The key must match the caller's text to the byte, with its "&", colon, line breaks and end
// spaces: "Lan&guage:" and "Language" are two separate entries. If the wording changes at the
// caller but not here, the lookup finds nothing and the English text shows in a French interface.
// No row has a third text, so the English entry is the key itself, widened from UTF-8. A text such
// as "Version: " ends in a blank because a value is joined on after it, and the French "Version :
// " has to end in one too. Adjacent literals form a single string, so a comma between them would
// shift the columns.
constexpr TranslationRow kRows[] = {
    // Language choice and status bar
    {"Lan&guage:", L"Lan&gue :"},
    {"Paused", L"En pause"},
    {"Stopped", L"Arrêté"},
    {"Video", L"Vidéo"},
    {"Vol", L"Vol"},
    {"REC", L"ENR"},

    // Folders, presets and song history
    {"files loaded", L"fichiers chargés"},
    {"No audio files found", L"Aucun fichier audio trouvé"},
    {"Saved preset", L"Préréglage enregistré :"},
    {"(No presets saved)", L"(Aucun préréglage enregistré)"},
    {"&Delete preset", L"&Supprimer un préréglage"},
    {"&Save current as new preset...", L"&Enregistrer comme nouveau préréglage..."},
    {"Song copied", L"Chanson copiée"},
    {"Clear all song history?", L"Effacer tout l'historique des chansons ?"},
    {"Select folder to add to playlist", L"Sélectionnez le dossier à ajouter à la liste de lecture"},

    // Options: messages and file pickers
    {"Order reset to alphabetical", L"Ordre alphabétique rétabli"},
    {"Language change will fully apply after restart.", L"Le changement de langue sera complet après le redémarrage."},
    {"Select recording output folder", L"Sélectionnez le dossier des enregistrements"},
    {"Select downloads folder", L"Sélectionnez le dossier de téléchargement"},
    {"Select yt-dlp executable", L"Sélectionnez l'exécutable yt-dlp"},
    {"Select SoundFont file", L"Sélectionnez un fichier SoundFont"},
    {"Select Impulse Response file", L"Sélectionnez un fichier de réponse impulsionnelle"},

    // Scheduler
    {"Scheduled event ended", L"Événement planifié terminé"},
    {"Scheduled playback ended", L"Lecture planifiée terminée"},
    {"Scheduled recording ended", L"Enregistrement planifié terminé"},
    {"Scheduled event:", L"Événement planifié :"},
    {"Enabled", L"Activé"},
    {"Disabled", L"Désactivé"},
    {"Schedule removed", L"Planification supprimée"},
    {"Schedule added", L"Planification ajoutée"},
    {"Schedule updated", L"Planification mise à jour"},
    {"No schedule selected", L"Aucune planification sélectionnée"},
    {"File", L"Fichier"},
    {"Radio", L"Radio"},
    {"Once", L"Une fois"},
    {"Daily", L"Tous les jours"},
    {"Weekly", L"Toutes les semaines"},
    {"Weekdays", L"En semaine"},
    {"Weekends", L"Le week-end"},
    {"Monthly", L"Tous les mois"},
    {"Playback only", L"Lecture seulement"},
    {"Recording only", L"Enregistrement seulement"},
    {"Select Audio File", L"Sélectionnez un fichier audio"},
    {"Please enter a name.", L"Veuillez saisir un nom."},
    {"Please select a file.", L"Veuillez sélectionner un fichier."},
    {"Please select a radio station.", L"Veuillez sélectionner une station de radio."},
    {"Add Schedule", L"Ajouter une planification"},
    {"Edit Schedule", L"Modifier la planification"},
    {"Failed to update scheduled event.", L"Impossible de mettre à jour l'événement planifié."},
    {"Failed to add scheduled event.", L"Impossible d'ajouter l'événement planifié."},

    // Bookmarks, playlist and effects
    {"Bookmark removed", L"Signet supprimé"},
    {"Failed to remove bookmark", L"Impossible de supprimer le signet"},
    {"removed", L"retirés"},
    {"files pasted", L"fichiers collés"},
    {"Playlist is empty.", L"La liste de lecture est vide."},
    {"Save Playlist", L"Enregistrer la liste de lecture"},
    {"Playlist saved", L"Liste de lecture enregistrée"},
    {"Failed to save playlist.", L"Impossible d'enregistrer la liste de lecture."},
    {"Error", L"Erreur"},
    {"3D Audio Error", L"Erreur de l'audio 3D"},
    {"No parameters available", L"Aucun paramètre disponible"},
    {"Not available for live streams", L"Non disponible pour les flux en direct"},

    // Seek units and durations
    {"1 chapter", L"1 chapitre"},
    {"1 second", L"1 seconde"},
    {"5 seconds", L"5 secondes"},
    {"10 seconds", L"10 secondes"},
    {"30 seconds", L"30 secondes"},
    {"1 minute", L"1 minute"},
    {"5 minutes", L"5 minutes"},
    {"10 minutes", L"10 minutes"},
    {"20 minutes", L"20 minutes"},
    {"30 minutes", L"30 minutes"},
    {"45 minutes", L"45 minutes"},
    {"60 minutes", L"60 minutes"},
    {"1 hour", L"1 heure"},
    {"1 track", L"1 piste"},
    {"5 tracks", L"5 pistes"},
    {"10 tracks", L"10 pistes"},

    // Main window
    {"Loaded Plugins", L"Extensions chargées"},
    {"Could not open readme.txt. Make sure the docs folder is present alongside Lirabel.exe.",
     L"Impossible d'ouvrir readme.txt. Vérifiez que le dossier docs se trouve à côté de Lirabel.exe."},
    {"Readme", L"Lisez-moi"},
    {"Bookmark added", L"Signet ajouté"},
    {"Shuffle on", L"Lecture aléatoire activée"},
    {"Shuffle off", L"Lecture aléatoire désactivée"},
    {"Failed to register window class.", L"Impossible d'inscrire la classe de fenêtre."},
    {"Failed to create window.", L"Impossible de créer la fenêtre."},
    {"Language", L"Langue"},

    // YouTube playback test
    {"Test YouTube playback", L"Tester la lecture YouTube"},
    {"yt-dlp not found.\n\nLirabel looks for it in:\n  - %LOCALAPPDATA%\\Lirabel\\yt-dlp.exe\n  - "
     "<install>\\lib\\yt-dlp.exe\n  - system PATH",
     L"yt-dlp est introuvable.\n\nLirabel le cherche dans :\n  - %LOCALAPPDATA%\\Lirabel\\yt-dlp.exe\n  - "
     L"<installation>\\lib\\yt-dlp.exe\n  - le PATH du système"},
    {"yt-dlp is working.\n\nPath: ", L"yt-dlp fonctionne.\n\nChemin : "},
    {"Version: ", L"Version : "},
    {"libmpv (for video / fallback): ", L"libmpv (vidéo / repli) : "},
    {"available", L"disponible"},
    {"not available", L"non disponible"},
    {"If a YouTube video still fails, check the log file at:\n",
     L"Si une vidéo YouTube échoue encore, consultez le fichier journal :\n"},
    {"yt-dlp is present but failed to run.\n\nPath: ", L"yt-dlp est présent, mais n'a pas pu s'exécuter.\n\nChemin : "},
};

}  // namespace

// The view owns nothing and stays valid because kRows lives as long as the program. constinit
// makes the compiler reject a view that would need code at start-up, so another source file can
// read it during its own static initialization without depending on the order. The extern
// declaration in tables.h gives the constant external linkage, which a const at namespace scope
// lacks by default.
constinit const TranslationTable kOptionsTranslations = kRows;

// InitTranslations calls this last, and a text added later replaces an earlier one with the same
// key, so a key that also stood in another table would end up with the wording given here. Each
// row needs its French text: for a null one AddTranslation skips the French entry, and Translate
// would then fall back to the English one.
void AddOptionsTranslations() { AddTranslations(kOptionsTranslations); }
