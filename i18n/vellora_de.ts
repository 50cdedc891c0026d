<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Localizable</name>
    <message>
        <source>app.about</source>
        <translation>Über Vellora</translation>
    </message>
    <message>
        <source>app.name</source>
        <translation>Vellora</translation>
    </message>
    <message>
        <source>attachments.download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>attachments.no_attachments</source>
        <translation>Keine Anhänge</translation>
    </message>
    <message>
        <source>attachments.no_attachments_title</source>
        <translation>Keine Anhänge</translation>
    </message>
    <message>
        <source>attachments.no_attachments_description</source>
        <translation>Dieses Dokument enthält keine Anhänge. Über die Schaltfläche „Informationen“ sehen Sie seinen Inhalt.</translation>
    </message>
    <message>
        <source>navigation.information</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>document.document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>document.document_type</source>
        <translation>Dokumentart</translation>
    </message>
    <message>
        <source>document.id</source>
        <translation>Dokumentnummer</translation>
    </message>
    <message>
        <source>document.issue_date</source>
        <translation>Rechnungsdatum</translation>
    </message>
    <message>
        <source>document.currency</source>
        <translation>Währung</translation>
    </message>
    <message>
        <source>document.ubl_version</source>
        <translation>UBL-Version</translation>
    </message>
    <message>
        <source>party.supplier</source>
        <translation>Lieferant</translation>
    </message>
    <message>
        <source>party.customer</source>
        <translation>Kunde</translation>
    </message>
    <message>
        <source>party.name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>party.registration_name</source>
        <translation>Eingetragener Name</translation>
    </message>
    <message>
        <source>party.company_id</source>
        <translation>Registernummer</translation>
    </message>
    <message>
        <source>party.vat_id</source>
        <translation>USt-IdNr.</translation>
    </message>
    <message>
        <source>party.address</source>
        <translation>Anschrift</translation>
    </message>
    <message>
        <source>party.contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>party.phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>party.email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>financial.line_extension_amount</source>
        <translation>Summe der Positionen</translation>
    </message>
    <message>
        <source>financial.tax_exclusive_amount</source>
        <translation>Gesamtbetrag ohne Steuer</translation>
    </message>
    <message>
        <source>financial.tax_inclusive_amount</source>
        <translation>Gesamtbetrag mit Steuer</translation>
    </message>
    <message>
        <source>financial.allowance_total_amount</source>
        <translation>Nachlässe</translation>
    </message>
    <message>
        <source>financial.charge_total_amount</source>
        <translation>Zuschläge</translation>
    </message>
    <message>
        <source>financial.prepaid_amount</source>
        <translation>Vorausbezahlter Betrag</translation>
    </message>
    <message>
        <source>financial.rounding_amount</source>
        <translation>Rundungsbetrag</translation>
    </message>
    <message>
        <source>financial.payable_amount</source>
        <translation>Zahlbetrag</translation>
    </message>
    <message>
        <source>sepa.beneficiary</source>
        <translation>Empfänger</translation>
    </message>
    <message>
        <source>sepa.iban</source>
        <translation>IBAN</translation>
    </message>
    <message>
        <source>sepa.bic</source>
        <translation>BIC</translation>
    </message>
    <message>
        <source>sepa.amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>sepa.payment_reference</source>
        <translation>Verwendungszweck</translation>
    </message>
    <message>
        <source>sepa.scan_instruction</source>
        <translation>Scannen Sie diesen Code mit Ihrer Banking-App, um die Rechnung zu bezahlen.</translation>
    </message>
    <message>
        <source>error.attachment_decode_failed</source>
        <translation>Der Inhalt des Anhangs konnte nicht dekodiert werden.</translation>
    </message>
    <message>
        <source>error.title</source>
        <translation>Ein Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>error.unsupported_format</source>
        <translation>Dieser Dateityp kann hier nicht angezeigt werden. Sie können ihn aber speichern.</translation>
    </message>
    <message>
        <source>status.loading</source>
        <translation>Wird geladen …</translation>
    </message>
    <message>
        <source>file.save_panel.title</source>
        <translation>Anhang speichern</translation>
    </message>
    <message>
        <source>file.save_panel.message</source>
        <translation>Wählen Sie, wo der Anhang gespeichert werden soll.</translation>
    </message>
    <message>
        <source>Invalid UBL Document</source>
        <translation>Kein gültiges UBL-Dokument</translation>
    </message>
    <message>
        <source>•</source>
        <translation>•</translation>
    </message>
    <message>
        <source>Preview Not Available</source>
        <translation>Keine Vorschau verfügbar</translation>
    </message>
    <message>
        <source>Unable to Display Image</source>
        <translation>Bild kann nicht angezeigt werden</translation>
    </message>
    <message>
        <source>❌ No XML content available</source>
        <translation>❌ Kein XML-Inhalt vorhanden</translation>
    </message>
    <message>
        <source>Check if the file loaded correctly</source>
        <translation>Prüfen Sie, ob die Datei richtig geladen wurde</translation>
    </message>
    <message>
        <source>Loading text content...</source>
        <translation>Textinhalt wird geladen …</translation>
    </message>
    <message>
        <source>Loading more content...</source>
        <translation>Weiterer Inhalt wird geladen …</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>Ö&amp;ffnen …</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Clear Menu</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>S&amp;peichern</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>Speichern &amp;unter …</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Seitenleiste ein/aus</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Checks them against the EN 16931 rules, offline. Built with Qt, libxml2, libqpdf, poppler, ICU and libqrencode; icons from KDE Breeze.</source>
        <translation>Prüft sie offline gegen die Regeln der EN 16931. Gebaut mit Qt, libxml2, libqpdf, poppler, ICU und libqrencode; Symbole aus KDE Breeze.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because there is no such file.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, weil es sie nicht gibt.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it isn’t a file.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, weil sie keine Datei ist.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it couldn’t be read.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, weil sie nicht gelesen werden konnte.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it isn’t in the correct format.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, weil sie nicht das richtige Format hat.</translation>
    </message>
    <message>
        <source>The document “%1” couldn’t be saved.</source>
        <translation>Das Dokument „%1“ konnte nicht gesichert werden.</translation>
    </message>
    <message>
        <source>E-invoices (*.xml *.ubl *.pdf)</source>
        <translation>E-Rechnungen (*.xml *.ubl *.pdf)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>commandline.description</source>
        <translation>Zeigt elektronische Rechnungen und Gutschriften an: UBL, UN/CEFACT CII und Factur-X/ZUGFeRD-PDFs.</translation>
    </message>
    <message>
        <source>commandline.no_display</source>
        <translation>%1: keine grafische Sitzung: Vellora zeigt Rechnungen in einem Fenster und braucht dazu eine Anzeige, aber weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.
Ohne Anzeige gibt vellora-dump DATEI den Inhalt einer Rechnung als JSON aus, und vellora --export-pdf schreibt sie als PDF (siehe vellora --help).</translation>
    </message>
    <message>
        <source>commandline.files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>commandline.files_description</source>
        <translation>Zu öffnende Rechnungen und Gutschriften, je ein Fenster.</translation>
    </message>
    <message>
        <source>commandline.files_syntax</source>
        <translation>[Datei…]</translation>
    </message>
    <message>
        <source>sepa.reason.credit_note</source>
        <translation>Dies ist eine Gutschrift: Der Lieferant schuldet Ihnen den Betrag, es ist nichts zu überweisen.</translation>
    </message>
    <message>
        <source>sepa.reason.not_in_euro</source>
        <translation>Die Beträge lauten nicht auf Euro; ein SEPA-Code überweist nur Euro.</translation>
    </message>
    <message>
        <source>sepa.reason.no_payment_means</source>
        <translation>Das Dokument nennt keine Zahlungsart.</translation>
    </message>
    <message>
        <source>sepa.reason.no_payment_account</source>
        <translation>Die erste Zahlungsart nennt kein Konto (IBAN).</translation>
    </message>
    <message>
        <source>sepa.reason.no_supplier_name</source>
        <translation>Der Lieferant hat keinen Namen, an den gezahlt werden kann.</translation>
    </message>
    <message>
        <source>sepa.reason.no_payable_amount</source>
        <translation>Das Dokument nennt keinen zu zahlenden Betrag.</translation>
    </message>
    <message>
        <source>sepa.reason.amount_out_of_range</source>
        <translation>Der zu zahlende Betrag liegt nicht zwischen 0,01 und 999.999.999,99 Euro.</translation>
    </message>
    <message>
        <source>sepa.faces.no_text</source>
        <translation>Die Seiten des PDF enthalten keinen Text (ein Scan?), daher konnten sie nicht mit den Rechnungsdaten verglichen werden.</translation>
    </message>
    <message>
        <source>sepa.faces.iban</source>
        <translation>Das PDF zeigt die IBAN %1, die Rechnungsdaten nennen %2: Fragen Sie vor dem Bezahlen beim Verkäufer nach.</translation>
    </message>
    <message>
        <source>sepa.faces.iban_unknown</source>
        <translation>Das PDF zeigt die IBAN %1, die in den Rechnungsdaten nicht vorkommt: Fragen Sie vor dem Bezahlen beim Verkäufer nach.</translation>
    </message>
    <message>
        <source>sepa.faces.number</source>
        <translation>Die Seiten des PDF zeigen die Rechnungsnummer %1 der Rechnungsdaten nicht: Fragen Sie vor dem Bezahlen beim Verkäufer nach.</translation>
    </message>
    <message>
        <source>sepa.faces.amount</source>
        <translation>Die Seiten des PDF zeigen den fälligen Betrag %1 der Rechnungsdaten nicht: Fragen Sie vor dem Bezahlen beim Verkäufer nach.</translation>
    </message>
    <message>
        <source>sepa.amount_credited</source>
        <translation>Ihnen gutgeschriebener Betrag</translation>
    </message>
    <message>
        <source>sepa.due_date</source>
        <translation>Fällig am</translation>
    </message>
    <message>
        <source>sepa.copy_iban</source>
        <translation>IBAN kopieren</translation>
    </message>
    <message>
        <source>sepa.accounts</source>
        <translation>Konten</translation>
    </message>
    <message>
        <source>sepa.payment_terms</source>
        <translation>Zahlungsbedingungen</translation>
    </message>
    <message>
        <source>sepa.discount_offer</source>
        <translation>%1 bis %2 zahlen (%3 % Skonto)</translation>
    </message>
    <message>
        <source>sepa.discount_offer_days</source>
        <translation>%1 innerhalb von %2 Tagen zahlen (%3 % Skonto)</translation>
    </message>
    <message>
        <source>sepa.discount_refused</source>
        <translation>Das sieht aus wie ein Skonto, ist aber nicht so geschrieben, wie XRechnung es verlangt (%1); dafür gibt es keinen Code: Fragen Sie beim Verkäufer nach.</translation>
    </message>
    <message>
        <source>sepa.discount_fault.two_entries</source>
        <translation>zwei Skonti in einer Zeile</translation>
    </message>
    <message>
        <source>sepa.discount_fault.lower_case</source>
        <translation>in Kleinbuchstaben geschrieben</translation>
    </message>
    <message>
        <source>sepa.discount_fault.blank</source>
        <translation>ein Leerzeichen im Eintrag</translation>
    </message>
    <message>
        <source>sepa.discount_fault.comma</source>
        <translation>ein Dezimalkomma</translation>
    </message>
    <message>
        <source>sepa.discount_fault.negative_base</source>
        <translation>ein negativer Basisbetrag</translation>
    </message>
    <message>
        <source>sepa.discount_fault.decimals</source>
        <translation>nicht zwei Nachkommastellen</translation>
    </message>
    <message>
        <source>sepa.discount_fault.text_after</source>
        <translation>Text nach dem abschließenden #</translation>
    </message>
    <message>
        <source>sepa.discount_fault.no_line_break</source>
        <translation>kein Zeilenumbruch nach dem Eintrag</translation>
    </message>
    <message>
        <source>sepa.discount_fault.malformed</source>
        <translation>nicht in der Form #SKONTO#TAGE=n#PROZENT=p#</translation>
    </message>
    <message>
        <source>sepa.reason.direct_debit_account_mandate</source>
        <translation>Diese Rechnung wird per Lastschrift von Ihrem Konto %1 unter dem Mandat %2 eingezogen; bitte nicht überweisen.</translation>
    </message>
    <message>
        <source>sepa.reason.direct_debit_account</source>
        <translation>Diese Rechnung wird per Lastschrift von Ihrem Konto %1 eingezogen; bitte nicht überweisen.</translation>
    </message>
    <message>
        <source>sepa.reason.direct_debit_mandate</source>
        <translation>Diese Rechnung wird per Lastschrift unter dem Mandat %1 eingezogen; bitte nicht überweisen.</translation>
    </message>
    <message>
        <source>sepa.reason.direct_debit</source>
        <translation>Diese Rechnung wird per Lastschrift eingezogen; bitte nicht überweisen.</translation>
    </message>
    <message>
        <source>sepa.reason.card</source>
        <translation>Diese Rechnung wird Ihrer Zahlungskarte belastet; bitte nicht überweisen.</translation>
    </message>
    <message>
        <source>sepa.reason.invalid_iban</source>
        <translation>Die Prüfziffern des Kontos %1 stimmen nicht: Fragen Sie beim Verkäufer nach.</translation>
    </message>
    <message>
        <source>sepa.reason.invalid_account</source>
        <translation>Die Prüfziffern des Kontos stimmen nicht: Fragen Sie beim Verkäufer nach.</translation>
    </message>
    <message>
        <source>file.save_panel.csv</source>
        <translation>Kommagetrennter Text</translation>
    </message>
    <message>
        <source>file.save_error.title</source>
        <translation>Anhang konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>file.save_error.no_data</source>
        <translation>„%1“ enthält keinen lesbaren Inhalt, daher gibt es nichts zu speichern.</translation>
    </message>
    <message>
        <source>file.save_error.write</source>
        <translation>„%1“ konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>preview.zoom_in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>preview.zoom_out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>preview.fit_width</source>
        <translation>An Breite anpassen</translation>
    </message>
    <message numerus="yes">
        <source>preview.page_count</source>
        <translation>
            <numerusform>%n Seite</numerusform>
            <numerusform>%n Seiten</numerusform>
        </translation>
    </message>
    <message>
        <source>preview.pdf_unreadable</source>
        <translation>PDF kann nicht angezeigt werden</translation>
    </message>
    <message>
        <source>preview.pdf_unreadable_message</source>
        <translation>Das Dokument ist beschädigt, geschützt oder kein PDF. Sie können es trotzdem mit „Herunterladen“ speichern.</translation>
    </message>
    <message>
        <source>preview.open_with_default</source>
        <translation>Mit Standardanwendung öffnen</translation>
    </message>
    <message>
        <source>preview.open_failed</source>
        <translation>Anhang konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>preview.open_failed_message</source>
        <translation>Es konnte keine Anwendung gestartet werden, die „%1“ anzeigt.</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>Rohtext</translation>
    </message>
    <message>
        <source>Tree</source>
        <translation>Baum</translation>
    </message>
    <message>
        <source>Find…</source>
        <translation>Suchen …</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Previous Match</source>
        <translation>Vorheriger Treffer</translation>
    </message>
    <message>
        <source>Next Match</source>
        <translation>Nächster Treffer</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>XML Source</source>
        <translation>XML-Quelltext</translation>
    </message>
    <message>
        <source>XML Tree View</source>
        <translation>XML-Baumansicht</translation>
    </message>
    <message>
        <source>Parsing XML...</source>
        <translation>XML wird gelesen …</translation>
    </message>
    <message>
        <source>XML Parsing Error</source>
        <translation>XML-Lesefehler</translation>
    </message>
    <message>
        <source>%1 nodes</source>
        <translation>%1 Knoten</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it is too large.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, weil sie zu groß ist.</translation>
    </message>
    <message>
        <source>This file is damaged. Only the part that could be read is shown.</source>
        <translation>Diese Datei ist beschädigt. Es wird nur der Teil gezeigt, der gelesen werden konnte.</translation>
    </message>
    <message>
        <source>First error: %1</source>
        <translation>Erster Fehler: %1</translation>
    </message>
    <message>
        <source>Export Invoice XML…</source>
        <translation>Rechnungs-XML exportieren…</translation>
    </message>
    <message>
        <source>No e-invoice XML embedded in this PDF</source>
        <translation>Keine E-Rechnungs-XML in dieser PDF eingebettet</translation>
    </message>
    <message>
        <source>The PDF is shown as printed; it holds no invoice data.</source>
        <translation>Die PDF wird wie gedruckt gezeigt; sie enthält keine Rechnungsdaten.</translation>
    </message>
    <message>
        <source>Embedded invoice XML: %1</source>
        <translation>Eingebettete Rechnungs-XML: %1</translation>
    </message>
    <message>
        <source>Unsupported format: ZUGFeRD 1.0</source>
        <translation>Nicht unterstütztes Format: ZUGFeRD 1.0</translation>
    </message>
    <message>
        <source>Not a valid UBL document</source>
        <translation>Kein gültiges UBL-Dokument</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>ist ein Ordner</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>not UTF-8: %1 detected</source>
        <translation>kein UTF-8: %1 erkannt</translation>
    </message>
    <message>
        <source>not UTF-8: invalid byte sequence at byte %1</source>
        <translation>kein UTF-8: ungültige Bytefolge bei Byte %1</translation>
    </message>
    <message>
        <source>too large: files of more than %1 MiB are not read</source>
        <translation>zu groß: Dateien über %1 MiB werden nicht gelesen</translation>
    </message>
    <message>
        <source>Line %1, column %2: %3</source>
        <translation>Zeile %1, Spalte %2: %3</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>Zeile %1, Spalte %2: %3</translation>
    </message>
    <message>
        <source>Document is empty</source>
        <translation>Das Dokument ist leer</translation>
    </message>
    <message>
        <source>findings.checking</source>
        <translation>EN 16931 wird geprüft…</translation>
    </message>
    <message>
        <source>findings.meets</source>
        <translation>Erfüllt EN 16931</translation>
    </message>
    <message numerus="yes">
        <source>findings.errors</source>
        <translation>
            <numerusform>%n Fehler</numerusform>
            <numerusform>%n Fehler</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>findings.warnings</source>
        <translation>
            <numerusform>%n Warnung</numerusform>
            <numerusform>%n Warnungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>findings.rules_not_checked</source>
        <translation>
            <numerusform>%n Regel nicht geprüft</numerusform>
            <numerusform>%n Regeln nicht geprüft</numerusform>
        </translation>
    </message>
    <message>
        <source>findings.error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>findings.warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>findings.not_checked</source>
        <translation>Nicht geprüft</translation>
    </message>
    <message>
        <source>findings.not_checked_message</source>
        <translation>Regel %1 konnte nicht geprüft werden: Ein Wert, den sie braucht, ist nicht lesbar, etwa ein Betrag, der keine Zahl ist, oder ein Datum, das es nicht gibt. Ob die Rechnung diese Regel erfüllt, ist nicht bekannt.</translation>
    </message>
    <message>
        <source>findings.not_checked_terms</source>
        <translation>Sie betrifft %1.</translation>
    </message>
    <message>
        <source>findings.status_parts</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>findings.line</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>findings.report_title</source>
        <translation>Prüfbericht</translation>
    </message>
    <message>
        <source>findings.list</source>
        <translation>EN-16931-Befunde</translation>
    </message>
    <message>
        <source>findings.show</source>
        <translation>EN-16931-Befunde</translation>
    </message>
    <message>
        <source>findings.copy_all</source>
        <translation>Alle kopieren</translation>
    </message>
    <message>
        <source>findings.column_rule</source>
        <translation>Regel</translation>
    </message>
    <message>
        <source>findings.column_severity</source>
        <translation>Schwere</translation>
    </message>
    <message>
        <source>findings.column_line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>findings.column_message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>findings.show_in_invoice</source>
        <translation>In der Rechnung zeigen</translation>
    </message>
    <message>
        <source>findings.show_in_source</source>
        <translation>Im XML-Quelltext zeigen</translation>
    </message>
    <message>
        <source>attachments.list</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verweis</translation>
    </message>
    <message>
        <source>External document</source>
        <translation>Externes Dokument</translation>
    </message>
    <message>
        <source>This document is not inside the invoice. It is kept at the address below, which Vellora does not open.</source>
        <translation>Dieses Dokument ist nicht in der Rechnung enthalten. Es liegt unter der folgenden Adresse, die Vellora nicht öffnet.</translation>
    </message>
    <message>
        <source>File of unknown type</source>
        <translation>Datei unbekannten Typs</translation>
    </message>
    <message>
        <source>This PDF is damaged. Only the part that could be read is shown.</source>
        <translation>Diese PDF ist beschädigt. Nur der lesbare Teil wird angezeigt.</translation>
    </message>
    <message>
        <source>No e-invoice XML found in the part of this PDF that could be read</source>
        <translation>Im lesbaren Teil dieser PDF wurde keine E-Rechnungs-XML gefunden</translation>
    </message>
    <message>
        <source>The PDF is shown as far as it can be; it gives no invoice data.</source>
        <translation>Die PDF wird angezeigt, soweit es geht; sie liefert keine Rechnungsdaten.</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Suche läuft…</translation>
    </message>
    <message>
        <source>Only the start of this file is shown. Save it to see all of it.</source>
        <translation>Nur der Anfang dieser Datei wird angezeigt. Speichern Sie sie, um alles zu sehen.</translation>
    </message>
    <message>
        <source>render.invoice</source>
        <translation>Rechnung</translation>
    </message>
    <message>
        <source>render.credit_note</source>
        <translation>Gutschrift</translation>
    </message>
    <message>
        <source>render.references</source>
        <translation>Referenzen</translation>
    </message>
    <message>
        <source>render.notes</source>
        <translation>Bemerkungen</translation>
    </message>
    <message>
        <source>render.allowances_charges</source>
        <translation>Nachlässe und Zuschläge</translation>
    </message>
    <message>
        <source>render.kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>render.reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>render.base_amount</source>
        <translation>Basisbetrag</translation>
    </message>
    <message>
        <source>render.percentage</source>
        <translation>Prozentsatz</translation>
    </message>
    <message>
        <source>render.vat</source>
        <translation>USt.</translation>
    </message>
    <message>
        <source>render.amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>render.vat_category</source>
        <translation>Umsatzsteuerkategorie</translation>
    </message>
    <message>
        <source>render.vat_rate</source>
        <translation>Umsatzsteuersatz</translation>
    </message>
    <message>
        <source>render.taxable_amount</source>
        <translation>Steuerbemessungsgrundlage</translation>
    </message>
    <message>
        <source>render.vat_amount</source>
        <translation>Umsatzsteuerbetrag</translation>
    </message>
    <message>
        <source>render.amount_credited</source>
        <translation>Gutgeschriebener Betrag</translation>
    </message>
    <message>
        <source>render.account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>render.account_name</source>
        <translation>Kontoinhaber</translation>
    </message>
    <message>
        <source>render.code_account</source>
        <translation>Die Zahlungscodes gelten für dieses Konto.</translation>
    </message>
    <message>
        <source>render.pick_account</source>
        <translation>Zahlungscode für Konto</translation>
    </message>
    <message>
        <source>render.payment</source>
        <translation>Zahlung</translation>
    </message>
    <message>
        <source>render.attachment</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <source>render.more_terms</source>
        <translation>Weitere Angaben</translation>
    </message>
    <message>
        <source>render.other_data</source>
        <translation>Weitere Daten in der Datei</translation>
    </message>
    <message>
        <source>render.position</source>
        <translation>Pos.</translation>
    </message>
    <message>
        <source>render.item</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>render.quantity</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>render.unit_price</source>
        <translation>Einzelpreis</translation>
    </message>
    <message>
        <source>render.net_amount</source>
        <translation>Nettobetrag</translation>
    </message>
    <message>
        <source>render.page_of</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>render.validation_result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>render.no_invoice</source>
        <translation>Die Datei enthält keine Rechnung, die angezeigt werden kann</translation>
    </message>
    <message>
        <source>commandline.export_pdf</source>
        <translation>Schreibt die Darstellung von DATEI als PDF nach AUS.pdf, ohne Fenster.</translation>
    </message>
    <message>
        <source>commandline.export_pdf_value</source>
        <translation>AUS.pdf</translation>
    </message>
    <message>
        <source>commandline.export_pdf_one_file</source>
        <translation>--export-pdf nimmt genau eine Datei</translation>
    </message>
    <message>
        <source>render.find</source>
        <translation>Suchen …</translation>
    </message>
    <message>
        <source>render.copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>render.copy_value</source>
        <translation>Wert kopieren</translation>
    </message>
    <message>
        <source>render.select_all</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>render.zoom_in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>render.zoom_out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>render.actual_size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>render.fit_width</source>
        <translation>Seitenbreite</translation>
    </message>
    <message>
        <source>render.find_next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>render.find_previous</source>
        <translation>Rückwärts suchen</translation>
    </message>
    <message>
        <source>render.print</source>
        <translation>Drucken …</translation>
    </message>
    <message>
        <source>render.print_preview</source>
        <translation>Druckvorschau …</translation>
    </message>
    <message>
        <source>render.export_pdf</source>
        <translation>Als PDF exportieren …</translation>
    </message>
    <message>
        <source>render.show_term_ids</source>
        <translation>Nummern der Geschäftsbegriffe anzeigen</translation>
    </message>
    <message>
        <source>render.export_failed</source>
        <translation>Das PDF konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>render.times</source>
        <translation>%1-mal</translation>
    </message>
    <message>
        <source>render.page</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>render.invoice_numbered</source>
        <translation>Rechnung %1</translation>
    </message>
    <message>
        <source>render.credit_note_numbered</source>
        <translation>Gutschrift %1</translation>
    </message>
    <message>
        <source>render.cut</source>
        <translation>%1 weitere Zeichen in der XML-Quelle</translation>
    </message>
</context>
<context>
    <name>Codes</name>
    <message>
        <source>piece</source>
        <translation>Stück</translation>
    </message>
    <message>
        <source>one</source>
        <translation>Eins</translation>
    </message>
    <message>
        <source>each</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Piece</source>
        <translation>Stück</translation>
    </message>
    <message>
        <source>month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>kilowatt hour</source>
        <translation>Kilowattstunde</translation>
    </message>
    <message>
        <source>day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>litre</source>
        <translation>Liter</translation>
    </message>
    <message>
        <source>metre</source>
        <translation>Meter</translation>
    </message>
    <message>
        <source>number of articles</source>
        <translation>Anzahl Artikel</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>cubic metre</source>
        <translation>Kubikmeter</translation>
    </message>
    <message>
        <source>kilowatt</source>
        <translation>Kilowatt</translation>
    </message>
    <message>
        <source>kilogram</source>
        <translation>Kilogramm</translation>
    </message>
    <message>
        <source>tonne (metric ton)</source>
        <translation>Tonne</translation>
    </message>
    <message>
        <source>square metre</source>
        <translation>Quadratmeter</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Karton</translation>
    </message>
    <message>
        <source>year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>lump sum</source>
        <translation>Pauschale</translation>
    </message>
    <message>
        <source>set</source>
        <translation>Satz</translation>
    </message>
    <message>
        <source>minute [unit of time]</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>kilometre</source>
        <translation>Kilometer</translation>
    </message>
    <message>
        <source>Commercial invoice</source>
        <translation>Handelsrechnung</translation>
    </message>
    <message>
        <source>Credit note</source>
        <translation>Gutschrift</translation>
    </message>
    <message>
        <source>Corrected invoice</source>
        <translation>Rechnungskorrektur</translation>
    </message>
    <message>
        <source>Self-billed invoice</source>
        <translation>Selbst ausgestellte Rechnung</translation>
    </message>
    <message>
        <source>Partial invoice</source>
        <translation>Teilrechnung</translation>
    </message>
    <message>
        <source>Self billed credit note</source>
        <translation>Selbst ausgestellte Gutschrift</translation>
    </message>
    <message>
        <source>Tax invoice</source>
        <translation>Steuerrechnung</translation>
    </message>
    <message>
        <source>Instrument not defined</source>
        <translation>Zahlungsmittel nicht definiert</translation>
    </message>
    <message>
        <source>In cash</source>
        <translation>Barzahlung</translation>
    </message>
    <message>
        <source>Cheque</source>
        <translation>Scheck</translation>
    </message>
    <message>
        <source>Credit transfer</source>
        <translation>Überweisung</translation>
    </message>
    <message>
        <source>Debit transfer</source>
        <translation>Lastschriftübertragung</translation>
    </message>
    <message>
        <source>Payment to bank account</source>
        <translation>Zahlung auf Bankkonto</translation>
    </message>
    <message>
        <source>Bank card</source>
        <translation>Bankkarte</translation>
    </message>
    <message>
        <source>Direct debit</source>
        <translation>Lastschrift</translation>
    </message>
    <message>
        <source>Standing agreement</source>
        <translation>Dauerauftrag</translation>
    </message>
    <message>
        <source>SEPA credit transfer</source>
        <translation>SEPA-Überweisung</translation>
    </message>
    <message>
        <source>SEPA direct debit</source>
        <translation>SEPA-Lastschrift</translation>
    </message>
    <message>
        <source>Mutually defined</source>
        <translation>Gegenseitig vereinbart</translation>
    </message>
    <message>
        <source>Standard rate</source>
        <translation>Normalsatz</translation>
    </message>
    <message>
        <source>Zero rated goods</source>
        <translation>Nullsatz</translation>
    </message>
    <message>
        <source>Exempt from tax</source>
        <translation>Steuerbefreit</translation>
    </message>
    <message>
        <source>VAT Reverse Charge</source>
        <translation>Umkehrung der Steuerschuldnerschaft</translation>
    </message>
    <message>
        <source>VAT exempt for EEA intra-community supply of goods and services</source>
        <translation>Steuerfreie innergemeinschaftliche Lieferung</translation>
    </message>
    <message>
        <source>Free export item, tax not charged</source>
        <translation>Steuerfreie Ausfuhr</translation>
    </message>
    <message>
        <source>Services outside scope of tax</source>
        <translation>Nicht steuerbar</translation>
    </message>
    <message>
        <source>General information</source>
        <translation>Allgemeine Information</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Bemerkung</translation>
    </message>
    <message>
        <source>Regulatory information</source>
        <translation>Rechtliche Information</translation>
    </message>
    <message>
        <source>Price conditions</source>
        <translation>Preiskonditionen</translation>
    </message>
    <message>
        <source>Supplier remarks</source>
        <translation>Bemerkungen des Lieferanten</translation>
    </message>
    <message>
        <source>Payment information</source>
        <translation>Zahlungsinformation</translation>
    </message>
    <message>
        <source>Payment detail/remittance information</source>
        <translation>Zahlungsdetails</translation>
    </message>
    <message>
        <source>Tax declaration</source>
        <translation>Steuererklärung</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>Rabatt</translation>
    </message>
    <message>
        <source>Special rebate</source>
        <translation>Sonderrabatt</translation>
    </message>
    <message>
        <source>Freight service</source>
        <translation>Frachtkosten</translation>
    </message>
    <message>
        <source>Other services</source>
        <translation>Sonstige Leistungen</translation>
    </message>
    <message>
        <source>Invoice document issue date time</source>
        <translation>Rechnungsdatum</translation>
    </message>
    <message>
        <source>Delivery date/time, actual</source>
        <translation>Tatsächliches Lieferdatum</translation>
    </message>
    <message>
        <source>Paid to date</source>
        <translation>Zahlungsdatum</translation>
    </message>
    <message>
        <source>EAN Location Code</source>
        <translation>EAN-Lokationsnummer</translation>
    </message>
    <message>
        <source>Electronic mail (SMPT)</source>
        <translation>E-Mail (SMTP)</translation>
    </message>
    <message>
        <source>GTIN - Global Trade Item Number</source>
        <translation>GTIN – Globale Artikelnummer</translation>
    </message>
    <message>
        <source>German Leitweg ID</source>
        <translation>Deutsche Leitweg-ID</translation>
    </message>
    <message>
        <source>National e-Invoicing Framework</source>
        <translation>Nationales E-Rechnungs-Rahmenwerk</translation>
    </message>
    <message>
        <source>Singapore UEN identifier</source>
        <translation>Singapurische UEN-Kennung</translation>
    </message>
    <message>
        <source>Singapore Nationwide E-lnvoice Framework</source>
        <translation>Landesweites E-Rechnungs-Rahmenwerk Singapurs</translation>
    </message>
    <message>
        <source>Australian Business Number (ABN) Scheme</source>
        <translation>Australische Unternehmensnummer (ABN)</translation>
    </message>
    <message>
        <source>Data Universal Numbering System (D-U-N-S Number)</source>
        <translation>Data Universal Numbering System (D-U-N-S-Nummer)</translation>
    </message>
    <message>
        <source>UAE Tax Identification Number (TIN)</source>
        <translation>Steueridentifikationsnummer der VAE (TIN)</translation>
    </message>
    <message>
        <source>Standard Company Code</source>
        <translation>Standard-Unternehmenscode</translation>
    </message>
    <message>
        <source>Corporate Number of The Social Security and Tax Number System</source>
        <translation>Unternehmensnummer des Sozialversicherungs- und Steuernummernsystems</translation>
    </message>
    <message>
        <source>Serbia VAT number</source>
        <translation>Umsatzsteuernummer Serbien</translation>
    </message>
    <message>
        <source>Greece VAT number</source>
        <translation>Umsatzsteuernummer Griechenland</translation>
    </message>
    <message>
        <source>Oman Value Added Tax Identification Number (VATIN)</source>
        <translation>Umsatzsteuer-Identifikationsnummer Oman (VATIN)</translation>
    </message>
    <message>
        <source>European Business Identifier (EBID)</source>
        <translation>Europäische Unternehmenskennung (EBID)</translation>
    </message>
    <message>
        <source>Numéro d'identification suisse des enterprises (IDE), Swiss Unique Business Identification Number (UIDB)</source>
        <translation>Schweizerische Unternehmens-Identifikationsnummer (UID)</translation>
    </message>
    <message>
        <source>File Transfer Protocol</source>
        <translation>Dateiübertragungsprotokoll (FTP)</translation>
    </message>
    <message>
        <source>Norwegian Telecommunications Authority's, NTA'S, EDI, identifier scheme (EDIRA compliant)</source>
        <translation>EDI-Kennungsschema der norwegischen Telekommunikationsbehörde (NTA), EDIRA-konform</translation>
    </message>
    <message>
        <source>Vereniging van Kamers van Koophandel en Fabrieken in Nederland (Association of Chambers of Commerce and Industry in the Netherlands), Scheme (EDIRA compliant)</source>
        <translation>Vereniging van Kamers van Koophandel en Fabrieken in Nederland (Verband der niederländischen Industrie- und Handelskammern), EDIRA-konform</translation>
    </message>
</context>
</TS>
