<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ACMEPersistentDNS</name>
    <message>
        <source>ACME DNS Validation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS Validation Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add the following TXT records to your DNS zone before proceeding.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I confirm that all DNS records have been added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>About</name>
    <message>
        <source>About Quorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountNames</name>
    <message>
        <source>User with the name </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group with the name </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> already exists!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AcmeDomainRow</name>
    <message>
        <source>TXT Record:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AcmeLog</name>
    <message>
        <source>ACME Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AcmeProviderSelect</name>
    <message>
        <source>Select and configure ACME provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provider:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TODO clickable link for documentation of the provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory URL:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key Identifier:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HMAC:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renewal days before exp.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request ECC Certificate (older clients may be incompatible)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AcmeTab</name>
    <message>
        <source>Enable Automatic Certificate Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Persistent DNS Challenge:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Http Server (Port 80):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;status&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provider:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact E-mail(s):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Challenge Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recreate Certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select and config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show detailed log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Http Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hostname(s):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goto Certificate</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AdminMessageDialog</name>
    <message>
        <source>Send admin message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>type message here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AllowListTab</name>
    <message>
        <source>Allowed  IP Addresses / Ranges:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AllowedManagerTab</name>
    <message>
        <source>Allowed Manager IP Addresses / Ranges (optional, empty means any):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed manager IP addresses and ranges</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppContextQuorvaneAdmin</name>
    <message>
        <source>The server settings were not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The RD Gateway settings were not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The RD WebAccess settings were not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user database was not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The two-factor settings were not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The security settings were not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The RD WebClient settings were not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server rejected the user database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server failed; the server did not confirm the change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server refused to create the RDP file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server reported an error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server no longer accepts the session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server did not answer in time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server closed the connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server&apos;s answer was damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the network connection failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server&apos;s answer could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server could not carry out a request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an unexpected error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server %1 offers only TLS 1.0/1.1, which are no longer secure. The console connects with TLS 1.2 or later only: turn on TLS 1.2 or TLS 1.3 on the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server %1 offers no cipher suite with forward-secret key exchange (ECDHE or DHE), for example only RSA key exchange. The console requires forward secrecy: turn on ECDHE cipher suites or TLS 1.3 on the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the RD Gateway settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the RD WebAccess settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the user database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the two-factor settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the security settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the RD WebClient settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the connection check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the version check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the logon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a refresh of the server status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the configuration load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a refresh of the RD Gateway monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a refresh of the RD WebClient monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a refresh of the blocked clients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a user and group search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the manual backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the port check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a request to the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Port: %1 instead of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SSL: %1 switched on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SSL: %1 switched off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connecting took longer than %1 s; the setting &quot;connection/connectTimeoutSeconds&quot; gives more time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server&apos;s answer was still arriving after %1 s, the limit of one call; the setting &quot;connection/callTimeoutSeconds&quot; gives more time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server did not answer within %1 s, the limit of one call; the setting &quot;connection/callTimeoutSeconds&quot; gives more time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server&apos;s answer was still arriving when the %1 s that one action may take ran out; the setting &quot;connection/callTimeoutSeconds&quot; gives more time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server had not answered when the %1 s that one action may take ran out; the setting &quot;connection/callTimeoutSeconds&quot; gives more time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server&apos;s answer was still arriving when the %1 s that a periodic call (a status refresh, the connection check) may take ran out; the setting &quot;connection/pollTimeoutSeconds&quot; gives more time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server had not answered when the %1 s that a periodic call (a status refresh, the connection check) may take ran out; the setting &quot;connection/pollTimeoutSeconds&quot; gives more time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server sent nothing for %1 s during a periodic call (a status refresh, the connection check); the setting &quot;connection/pollSilenceSeconds&quot; gives more time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server&apos;s answer came more slowly than %1 bytes in %2 s, the least an answer must bring; the settings &quot;connection/minimumRateBytes&quot; and &quot;connection/minimumRateSeconds&quot; change it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The changes to %1 were saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The changes to %1 were saved, but reading the configuration back failed: connect again from the Server menu to see the server&apos;s state.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not known whether the changes to %1 were saved: the server may have stored them. Connect again from the Server menu and check them before making them again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The unsaved changes to %1 were discarded: connect again from the Server menu and make them again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not known whether the changes to %1 were saved: the request was sent, but the connection was lost before an answer came; the request may not have reached the server, or the server may have stored it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the host name %1 was not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no route to %1: the network cannot reach it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the connection to %1 timed out: the host did not answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a refresh of the security status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a refresh of the workstation agents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the workstation agent&apos;s connection test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a poll for the result of the workstation agent&apos;s connection test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the cancel of the workstation agent&apos;s connection test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the connection was refused by %1: nothing accepts connections on port %2 there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the connection was reset by %1 while it was being made</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthDetail</name>
    <message>
        <source>Authenticator Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authenticator ID:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Token used:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registered at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>description</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthenticationTab</name>
    <message>
        <source>Cookie Sha256 Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Cookie sha256 key is used in cookie generation, for example, if loadbalancing is used to access Quorvane, the servers should share the same key, so the authentication cookie works for both servers. Or if any cookies should be revoked, and force all users to reauthenticate, the simplest way is to change the key.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthenticatorUser</name>
    <message>
        <source>2FA User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can Auto Register:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>false</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temporary disable 2FA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hour(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable 2FA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2FA authentication is disabled for %d:%d:%d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable 2FA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registered Veltrano Authenticators</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tokens to register new Veltrano Authenticators</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;0001:ABCD1234	0002:EFGH5678&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show QR Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request new token set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours 2FA stays disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registered authenticators</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthenticatorUserQR</name>
    <message>
        <source>Register Authenticator QR Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Token to use:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QR Code will be valid the next 20 minutes.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupList</name>
    <message>
        <source>Backup List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup directory on the server is &apos;&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backups</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupListDialog</name>
    <message>
        <source>Backup directory on the server is &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupTab</name>
    <message>
        <source>Found X upgrade-backup(s), X automatic-backups and X manual backup(s).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A backup of all config data will be made if a new version of Quorvane is detected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable automatic-backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backupinterval in days:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of backups to keep:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show all backups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create manual backup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BlockedClientsTab</name>
    <message>
        <source>Unblock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocked clients</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BruteForceTab</name>
    <message>
        <source>Enable Brute Force Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed authentication attempts, before blocking the client:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time before unblocking the client again:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertFormatDialog</name>
    <message>
        <source>Select certificate download format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate download format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PEM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DER (Android and IOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateDetailDialog</name>
    <message>
        <source>Certificate Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Issuer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateTab</name>
    <message>
        <source>Current Certificate Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite hostname (wildcard certificate)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload Certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Selfsigned Certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Certificate</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateWizard</name>
    <message>
        <source>Certificate Wizard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateWizardConclusionPage</name>
    <message>
        <source>&lt;b&gt;Complete certification upload and installation&lt;b&gt;&lt;br&gt;&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install and restart Quorvane.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Certificate&lt;/b&gt;: %1&lt;br&gt;&lt;b&gt;Private Key&lt;/b&gt;: %2&lt;br&gt;&lt;b&gt;Chain&lt;/b&gt;: %3&lt;br&gt;&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Certificate&lt;/b&gt;: %1&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;No password set.&lt;/b&gt;&lt;br&gt;&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Password set.&lt;/b&gt;&lt;br&gt;&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvane has to restart, in order to install the new certificate, do you want to proceed ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateWizardFilePage</name>
    <message>
        <source>Certificate file error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateWizardIntroPage</name>
    <message>
        <source>&lt;b&gt;Select file format&lt;b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This wizard will help you upload and install a certificate in the following formats:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;PEM file format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;FX file format</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateWizardPEMCertificatePage</name>
    <message>
        <source>Select certificate as PEM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the &lt;b&gt;certificate&lt;/b&gt; file as PEM.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select certificate file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files (*.pem *.txt *.crt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File is larger than 2 MB, probably no pem file! Select another file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateWizardPEMChainPage</name>
    <message>
        <source>Select the chain as PEM (Optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the &lt;b&gt;chain&lt;/b&gt; file as PEM. This step is optional and only required if chain should also be delivered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chain file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Chain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select chain file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files (*.pem *.txt *.crt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File is larger than 4 MB, probably no pem chain file! Select another file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateWizardPEMPrivateKeyPage</name>
    <message>
        <source>Select private key as PEM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the &lt;b&gt;private key&lt;/b&gt; file as PEM.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private key file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Private Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select private key file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files (*.pem *.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File is larger than 2 MB, probably no pem file! Select another file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateWizardPFXCertificatePage</name>
    <message>
        <source>Select certificate as PFX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the &lt;b&gt;certificate&lt;/b&gt; file as PFX.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select pfx file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files (*.pfx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File is larger than 2 MB, probably no pfx file! Select another file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateWizardPFXPasswordPage</name>
    <message>
        <source>Enter password for PFX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the password for the PFX file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong password!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClientPoliciesTab</name>
    <message>
        <source>Define custom RD WebClient client policies instead of using RD Gateway client policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Please select a client policy to see details.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create New Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client policies</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectDialog</name>
    <message>
        <source>Connect to Quorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No key backend available to save logon information!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>credentials</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionAuthorisationPolicy</name>
    <message>
        <source>Client Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;A Remote Desktop Services Client Policy allows you to&lt;br/&gt;specify the users who can connect to this RD Gateway server.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Policy Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Policy Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Policy Order:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable this policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary of RD Client Policy settings:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requirements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Specify the requirements that user must meet to connect to the RD Gateway&lt;br/&gt;server.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supported Windows authentication methods:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smart Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you select both methods, either can be used to connect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User / Group membership (required):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client IP Address / Range (optional, empty means any):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Redirection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Specify whether to enable or disable client device redirection for computers that&lt;br/&gt;connect to RD Gateway. RD Gateway device redirection should only be used for&lt;br/&gt;trusted remote clients running remote desktop.&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;Open Sans&apos;,sans-serif; font-size:8pt; color:#000000; background-color:rgba(63,67,80,0.039216);&quot;&gt;Note: The device redirection settings provided here are only recommendations&lt;br/&gt;from the server to the clients which might be ignored or not fully enforced by&lt;br/&gt;the client software!&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable device redirection for all client devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable device redirection for the following client device types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supported Plug and Play devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users and groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer groups</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionOverviewTab</name>
    <message>
        <source>RD Gateway Server Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection  and Configuration Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total number of connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitor active connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of user connected to this server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of resources that users are connected to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Client Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Server Policies</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CorsDialog</name>
    <message>
        <source>Please enter a valid origin</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CountrySelectDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Select countries allowed by GeoIP protection.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select EU countries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countries</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateSelfSignedCert</name>
    <message>
        <source>Create self signed certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a self-signed certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hostname:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;br/&gt;This is the hostname, which the rdp client uses to connect to the Quorvane server.&lt;/p&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;p&gt;Please use the INTERNAL hostname (NetBIOS or FQDN) ONLY for testing purposes. &lt;/p&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;p&gt;For production usage you should use the EXTERNAL hostname  (Full Qualified Domain Name) &lt;/p&gt;&lt;p&gt;which is known on the internet, because usually the Quorvane server is installed behind &lt;/p&gt;&lt;p&gt;a firewall inside your private network or DMZ.&lt;/p&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;p&gt; For further information please consult the user manual.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To create a new certificate, the Quorvane server has to shut down and start again.
Do you want to restart the Quorvane in order to process?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DenyListTab</name>
    <message>
        <source>Denied  IP Addresses / Ranges:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deny list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmailDialog</name>
    <message>
        <source>Please enter a valid email address</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GatewayPage</name>
    <message>
        <source>Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logon Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GatewayServerDialog</name>
    <message>
        <source>RD Gateway Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logon method</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bypass RD Gateway server for local addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logon Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You will be asked for credentials when you connect to this 
RD Gateway server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use my RD Gateway credentials for the remote computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebClient Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore this server (Same server as RD WebClient Server)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GatewayServersTab</name>
    <message>
        <source>The gateway server &lt;b&gt;[%1]&lt;/b&gt; is used by following resources:&lt;br&gt;&lt;b&gt;%2&lt;/b&gt;&lt;br&gt;&lt;br&gt;and VLWSAgents:&lt;br&gt;&lt;b&gt;%3&lt;/b&gt;&lt;br&gt;&lt;br&gt;The gateway server can only be removed, if it is not used anywhere!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GatewaySettingsTab</name>
    <message>
        <source>Only allow connections from Remote Desktop clients that support Remote Desktop messaging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max concurrent connections :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Access Log (csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Access Log (Windows Event Log)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeoIPTab</name>
    <message>
        <source>Enable GeoIP Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Update GeoIP database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MaxMind Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access Token:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lite Version (free)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select countries ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected countries:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HostDialog</name>
    <message>
        <source>Please enter a valid domain name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IconSelectorDialog</name>
    <message>
        <source>Icon selector</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File : &lt;select first&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icons</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InputCheck</name>
    <message>
        <source>Type at least one port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The port list has an empty entry: separate the ports by one &quot;;&quot; each, with none at the end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a port from 1 to 65535: type each port in digits only, separated by &quot;;&quot; without blanks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>such as 192.168.1.0/24 or fe80::/64</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>such as 192.168.1.5 or fe80::1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter an IPv4 or IPv6 address with its prefix length, %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter an IPv4 or IPv6 address, %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A prefix length of 0 would match every address: enter a longer prefix.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is no IPv4 or IPv6 address with a prefix length, %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is no IPv4 or IPv6 address, %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a host name or an IP address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a blank: a host name or an IP address has none.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IPv6 address, and a host name holds no &quot;:&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A host name has at most %1 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds &quot;%2&quot;: a host name has only letters, digits, &quot;-&quot;, &quot;_&quot; and &quot;.&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has a part of %2 characters: each part between dots has at most %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a web address that starts with &quot;https://&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a blank: a web address has none.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a web address that starts with &quot;https://&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a user name: the web address is the server&apos;s alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a &quot;?&quot; or &quot;#&quot; part: give the address and path alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; opens a &quot;[&quot; that is not closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid web address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IPv6 address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no host after &quot;https://&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a port from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a &quot;%&quot; that is not followed by two hexadecimal digits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds an encoded line break, control or invisible character in its path: give the path without it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An IPv6 address with a zone id (&quot;%&quot; and a network interface) names an interface of this computer, which means nothing to the server: give the address alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds &quot;%2&quot;, a letter beyond a to z: a host name has only ASCII letters (an international name in its &quot;xn--&quot; form).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has an empty part: a host name has no &quot;.&quot; at its start, nor two in a row.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has the part &quot;%2&quot;: a part of a host name neither starts nor ends with &quot;-&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IPv4 address: four numbers from 0 to 255 in decimal, without leading zeros, separated by &quot;.&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text holds the invisible format character U+%1, which can make a text read otherwise than it is: type it without.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No link: neither an overwrite host name nor the server&apos;s certificate names a host for the server&apos;s web applications.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No link: the host the server gives for its web applications is refused. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No link: the server&apos;s port %1 is not from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No link: the host the server gives for its web applications is refused.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IpAddressDiag</name>
    <message>
        <source>IP Address/Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Address/Network (IPv4/IPv6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detected Address/Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example IPv4:
Single address: &apos;192.168.0.1/32&apos;
Address range: &apos;192.168.1.0/24&apos;

Example IPv6:
Single address: &apos;fe80::/128&apos;
Address range: &apos;fe80::/64&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IpOrRangeDialog</name>
    <message>
        <source>IP Address/Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Address/Network (IPv4/IPv6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detected Address/Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example IPv4:
Single address: &apos;192.168.0.1/32&apos;
Address range: &apos;192.168.1.0/24&apos;

Example IPv6:
Single address: &apos;fe80::/128&apos;
Address range: &apos;fe80::/64&apos;

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applies to following services</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GeoIP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brute Force Protection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ipv4Orv6Diag</name>
    <message>
        <source>IP Address/Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Address (IPv4/IPv6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detected Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example IPv4:
 &apos;192.168.0.1&apos;
 &apos;92.68.1.15&apos;

Example IPv6:
 &apos;fe80::&apos;
 &apos;::1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KdcProxyTab</name>
    <message>
        <source>Enable KDC Proxy to support Kerberos Authentication for Quorvane (RD Gateway, RD WebFeed, ...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KDC Proxy Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KDC proxy entries</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LicenseView</name>
    <message>
        <source>About Quorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qrc:/data/copying.html</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notices</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListEdit</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entries</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListEditDialog</name>
    <message>
        <source>Contact E-mail addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS Hostnames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Origins</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalDevices</name>
    <message>
        <source>Local devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local devices and resources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the devices and resources on this computer that you want to use in your remote session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smart cards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebAuthN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoggingTab</name>
    <message>
        <source>Network Events logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log File Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Success</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Errors</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogonHoursTab</name>
    <message>
        <source>Enable Logon Hours Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a user or group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show effective Logon Hours for a user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logon hours rules</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogonMessageTab</name>
    <message>
        <source>Define custom RD WebClient logon message instead of using RD Gateway logon message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable logon message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a message, such a legal notice, to display to users each time they log on to a
remote computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logon message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Version Available!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnings or Errors detected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MonitoringTab</name>
    <message>
        <source>Target Computer Connection:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;No connection is selected. To view connection details, you have to select a connection.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Computer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent to Server:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent to Client:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NpsTab</name>
    <message>
        <source>Enable NPS (Network Policy Server support) over RADIUS </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeout: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Secret:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Gateway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebClient RDP Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Logon (WebApps)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relaxed 2FA Time (Time before new 2FA authentication is needed) (minutes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users / Groups (optional, empty means any user or group):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NPS users and groups</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OverviewTab</name>
    <message>
        <source>RD Gateway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebAccess</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebFeed URL:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bastorin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebClient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PickedFile</name>
    <message>
        <source>Could not open file %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QACMELogModel</name>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Success</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QLogonHoursInfoDialog</name>
    <message>
        <source>Logon Hours User Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The resulting LogonHours for a user are displayed first.

If LogonHours are defined for the user, this LogonHours are used and override the LogonHours from the groups.

If LogonHours are defined for groups, which the user is member of, the LogonHours get merged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a user or group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User and groups</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>To perform the pending action, the Quorvane server has to shut down and start again.
Do you want to restart the Quorvane server in order to process ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Advanced Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Advanced Settings - Allowed Mananger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Advanced Settings - Authentication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Advanced Settings - SSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Advanced Settings - WebApp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Advanced Settings - Reverse Proxy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Advanced Settings - WOL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Advanced Settings - Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Advanced Settings - KDC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/2FA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/2FA Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/NPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Server/Warnings-Errors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD Gateway/Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD Gateway/Client Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD Gateway/Server Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD Gateway/Monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD Gateway/Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD Gateway/Logon Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD Gateway/System Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebAccess/Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebAccess/Allow-List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebAccess/Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebAccess/Remote Connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebAccess/Remote Desktop Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebAccess/Remote Gateway Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebAccess/Workstation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to User Mgmt/Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to User Mgmt/Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to User Mgmt/Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Bastorin/Deny-List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Bastorin/Allow-List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Bastorin/GeoIP Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Bastorin/Brute Force Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Bastorin/Blocked Clients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Bastorin/Logon Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to Bastorin/Automatic Certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebClient/Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebClient/Client Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebClient/Server Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebClient/Monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebClient/General Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebClient/WebApp Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebClient/Security Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebClient/Logging Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebClient/Logon Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebClient/System Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to RD WebClient/Custom Integration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wake On Lan packet sent, check if destination host has started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The restart is needed for:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QRWidget</name>
    <message>
        <source>The text is too long for a QR code.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QResourceIcon</name>
    <message>
        <source>The icon data is larger than %1 KB.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QvumDomainTab</name>
    <message>
        <source>NetBios Domain Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS Domain Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit/Setup Domain</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QvumGroupsTab</name>
    <message>
        <source>Please setup the domain first, before configuring groups.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QvumUsersTab</name>
    <message>
        <source>Please setup the domain first, before configuring users.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RdpExport</name>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Desktop Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Desktop Server (alternate address)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Gateway Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard setting &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds a line break or another control character; correct it before the export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 could not be created: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No free file name for &quot;%1&quot; in %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RefusalLine</name>
    <message>
        <source>%1: enter the server&apos;s name or address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: line breaks, tabs and other control characters are not allowed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not an IPv6 address, and a server name holds no &quot;:&quot;; enter the port in its own field.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResourceAuthorisationPolicy</name>
    <message>
        <source>Server Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Specify to which Remote Desktop servers a client can connect through RD Gateway.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Policy Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable this policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users / Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Specify the users / groups which are allowed to&lt;br/&gt;connect to Remote Desktop servers through RD Gateway.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users / Groups:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address / Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Address / Range (optional, empty means any):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed Ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;By default, Remote Desktop Services clients connect to network resources remotely through&lt;br/&gt;TCP port 3389. Specify whether to use TCP port 3389 or another port.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow connections only through TCP port 3389</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow connections through these ports:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8.25pt;&quot;&gt;To specify more than one port, type the number of each port separated by a&lt;br/&gt;semicolon. For example: 3389;3399&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow connections through any port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users and groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed ports</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResourceEdit</name>
    <message>
        <source>Remote Connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Desktop Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Gateway Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify the RD WebAccess users / groups which will see this Remote Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the size of the remote desktop. Drag the slider &lt;br&gt;all the way to the right to use the full screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>small</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use all my monitors for the remote session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Span display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the color depth of the remote session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display the connection bar when I use the full screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start a program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program path and filename:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the following command line arguments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start in the following folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Resources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure remote audio settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply Windows key combinations:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example: ALT+TAB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local devices and resources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Experience</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Performance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose your connection speed to optimize performance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow the following:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font smoothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop composition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show window contents while dragging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu and window animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visual styles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Persistent bitmap caching</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnect if the connection is dropped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server authentication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server authentication verifies that you are connecting to the
intended remote computer.The strength of the verification
required to connect is determined by your
system security policy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If server authentication fails:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the device and resources that you want to use in your remote session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users and groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResourceEditStdValuesDialog</name>
    <message>
        <source>Custom Values Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard values</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResourcesTab</name>
    <message>
        <source>Standard Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resources</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReverseProxyTab</name>
    <message>
        <source>To detect the client IPs, if a reverse proxy is used, the proxy needs to be configured to inject additional headers (see documentation) and the reverse proxy ip needs to be added to the reverse proxies list here. Otherwise, these headers will not be honoured (to prevent client side injection of these headers)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reverse proxies</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SSOUserToken</name>
    <message>
        <source>Create SSO for User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a Single Sign On Custom Integration Token for a user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;Domain&gt;\&lt;User&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SecurityPage</name>
    <message>
        <source>Deny-List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow-List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GeoIP Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brute Force Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BFP - Blocked Clients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logon Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic Certificate (ACME)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerListTab</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Servers</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerPage</name>
    <message>
        <source>Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reverse Proxy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WOL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KDC Proxy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2FA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2FA - Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnings / Errors</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerPoliciesTab</name>
    <message>
        <source>Define custom RD WebClient server policies instead of using RD Gateway server policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Associated Groups:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed Servers:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create New Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server policies</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerPolicyAddress</name>
    <message>
        <source>Server Policy Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Address (IPv4/IPv6), NetBios or DNS name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example IPv4:
Single address: &apos;192.168.0.1/32&apos;
Address range: &apos;192.168.1.0/24&apos;

Example IPv6:
Single address: &apos;fe80::/128&apos;
Address range: &apos;fe80::/64&apos;

Example NetBios name:
&apos;localhost&apos;
&apos;WorkPC10&apos;

Example DNS name:
&apos;workpc10.example.local&apos;
&apos;ts01.farm.example.local&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter an IP address or network, a NetBIOS name or a DNS name.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsTab</name>
    <message>
        <source>Server Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>00000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Gateway disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebAccess disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebClient disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OS:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server ID:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;New Version (%2, &lt;a href=&quot;changelog&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;changelog&lt;/span&gt;&lt;/a&gt;) is available for &lt;a href=&quot;download&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;download&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>Areas</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SslTab</name>
    <message>
        <source>SSL Settings - Supported Protocol Versions:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS v1.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS v1.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS v1.2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS v1.3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StdValueEditDialog</name>
    <message>
        <source>Standard Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StdValuesDialog</name>
    <message>
        <source>Standard Values Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard values</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemMessageTab</name>
    <message>
        <source>Define custom RD WebClient system message instead of using RD Gateway system message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable system messaging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a message to display to users who are logged on to a remote computer,
such as a system maintenance notification.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HH:mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Time has to be before Start Time!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End hour</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalServerDialog</name>
    <message>
        <source>Remote Desktop Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternate address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalServersTab</name>
    <message>
        <source>The terminal server &lt;b&gt;[%1]&lt;/b&gt; is used by following resources:&lt;br&gt;&lt;br&gt;&lt;b&gt;%2&lt;/b&gt;&lt;br&gt;The terminal server can only be removed, if it is not used anywhere!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TwoFactorTab</name>
    <message>
        <source>Enable Veltrano Two Factor Authentication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Registration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Gateway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebClient RDP Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Logon (WebApps)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force 2FA Authentication (User without 2FA cannot login)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relaxed 2FA Time (Time before new 2FA authentication is needed) (minutes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authenticator timeout (seconds)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QR Registration Code timeout (seconds)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of tokens to generate for each user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authenticator custom WebApp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root folder on server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TwoFactorUsersTab</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2FA users</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UGPDialog</name>
    <message>
        <source>Credentials</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserGroupSelection</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used object type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From this location:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the object name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserGroupSelectionAdvancedDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used object type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From this location:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search results</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserManagementPage</name>
    <message>
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A own user database is only necessary if the server is running on Linux. On Windows the built-in local user management (mandatory) and/or active directory (optional) is used.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VLWorkStationDialog</name>
    <message>
        <source>Veltrano Workstation Agent </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veltrano Workstation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UserName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Gateway Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify the RD WebAccess users / groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test and Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users and groups</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VLWorkStationProgressDialog</name>
    <message>
        <source>Checking connection settings ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking VL Workstation Agent connection ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ErrorLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WOLEntryGui</name>
    <message>
        <source>Wake On Lan Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host/IP :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC-Address :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SecureOn Password :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the SecureOn password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test WoL</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WOLImportEntries</name>
    <message>
        <source>Import CSV Wake on Lan Entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Wake On Lan Entries have to have the following CVS format:
&lt;MAC-Address&gt;,&lt;IP/Hostname/DNSName&gt;,&lt;SecureOnPassword&gt;\n</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from CVS file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entries to import</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WOLProxyGUI</name>
    <message>
        <source>Wake On Lan Proxy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WakeOnLanTab</name>
    <message>
        <source>Enable Wake On Lan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure Proxies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wake on LAN entries</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WarningsTab</name>
    <message>
        <source>Goto Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnings and errors</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebAccessAllowListTab</name>
    <message>
        <source>Disable Allow-List (every user may access RD WebAccess)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the users or groups in this list can access RD WebAccess:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed users and groups</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebAccessOverviewTab</name>
    <message>
        <source>RD WebAccess Server Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View RD Gateway Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Allow-List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of Remote Connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of Allow-List entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of Remote Desktop Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of RD Gateway Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of  Veltrano Workstation Agents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Veltrano Workstation Addon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Remote Connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Remote Desktop Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebFeed URL:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebAccessPage</name>
    <message>
        <source>Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow-List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Desktop Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Gateway Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WorkStation Addon</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebAccessSettingsTab</name>
    <message>
        <source>WebAccess custom WebApp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root folder on server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign all generated RDP Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebFeed name: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebFeed description: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebApp idle timeout:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebAccess WebApp disabled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebAppTab</name>
    <message>
        <source>Enable custom WebApp only, if it is necessary to modify the webapp itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logon custom WebApp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root folder on server</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebClientCustomIntegrationTab</name>
    <message>
        <source>
Some Text to come ...
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Integration Tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to Clip.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SSO Token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root folder of Custom Integration:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root folder on server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom integration tokens</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebClientGeneralTab</name>
    <message>
        <source>Client disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weblink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portal disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Integration disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max concurrent connections :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebClientLoggingTab</name>
    <message>
        <source>Enable Access Log (csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Access Log (Windows Event Log)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebClientPage</name>
    <message>
        <source>Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Webapps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logon Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Integration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebClientSecurityTab</name>
    <message>
        <source>Strict Certificate Checking denies connections to terminal servers, if their certificate cannot be validated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strict Certificate Checking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With Strict User Authentication username and password (in the case of SSO) are used from the Web Logon to connect to terminal servers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strict User Authentication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed Origins:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure Extra Origins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed origins</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebClientWebAppsTab</name>
    <message>
        <source>WebApp idle timeout:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable custom WebApp only, if it is necessary to modify the webapp itself:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Core custom WebApp </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root folder on server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client custom WebApp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portal custom WebApp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CustomIntegration custom WebApp</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WolProxyGUI</name>
    <message>
        <source>Wake On Lan Proxies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxies</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkstationAddonTab</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Veltrano Workstation AddOn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workstations</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corsOrigin</name>
    <message>
        <source>Add Origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Origin Url:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For example:

https://www.example.com
https://www.example.com:8080
https://192.168.0.1:8181</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>customIntegrationTokenDialog</name>
    <message>
        <source>Custom Integration Token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Integration Token:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed IP Addresses / Ranges (optional, empty means any):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed IP addresses and ranges</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>email</name>
    <message>
        <source>Add Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>hostName</name>
    <message>
        <source>Add Hostname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hostname (DNS):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>infoDialog</name>
    <message>
        <source>ACME Certificate Activation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To obtain a free TLS certificate, the ACME server must verify that you own the domain. Two validation methods are supported:&lt;br&gt;&lt;br&gt;&lt;b&gt;HTTP Challenge&lt;/b&gt; - Port 80 must be reachable and forwarded just like port 443. If a reverse proxy is used, HTTP traffic on port 80 must also be forwarded to Quorvane.&lt;br&gt;&lt;br&gt;&lt;b&gt;Persistent DNS Challenge&lt;/b&gt; - A TXT record is added to your DNS zone. No additional port forwarding is required, but you must have access to your DNS zone.&lt;br&gt;&lt;br&gt;You can switch between validation methods at any time after activation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activate</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>logonHoursDialog</name>
    <message>
        <source>Logon Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always allow logon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed Logon Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect session if working hours are over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timezone used is the timezone of the server. This may vary because of the possible summer and winter time and if the timezone of the server gets changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monday from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monday to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesday from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesday to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesday from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesday to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursday from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursday to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friday from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friday to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturday from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturday to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunday from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunday to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>previewDialog</name>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qvumDomainGui</name>
    <message>
        <source>Re/Create the logon domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NetBIOS domain name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS domain name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset all Users and Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qvumGroupGui</name>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groupname :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Members</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qvumRenameGui</name>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qvumUserGui</name>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm password :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qvumUserPasswordGui</name>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm password :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qvumUserSelectionGui</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>remoteAudioDialog</name>
    <message>
        <source>Remote Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Audio playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;different values&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play on remote computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Audio recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record from this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::ConnectionTable</name>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client IP Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle Time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::QClientPolicyModel</name>
    <message>
        <source>Any</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Policy (Applied in Order List)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users / Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed Clients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::QServerPolicyModel</name>
    <message>
        <source>Any</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users / Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::QWOLEntryDataModel</name>
    <message>
        <source>Host / IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SecureOn Password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::QWOLProxyDataModel</name>
    <message>
        <source>Host / IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::rdauthenticator::QAuthenticatorRegistrationModel</name>
    <message>
        <source>Registration ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::rdauthenticator::QAuthenticatorUserDataModel</name>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::rdwebaccess::QAllowListDataModel</name>
    <message>
        <source>User/Group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::rdwebaccess::QGatewayServerDataModel</name>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hostname</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::rdwebaccess::QResourceDataModel</name>
    <message>
        <source>Remote App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User / Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::rdwebaccess::QStandardSettingsDataModel</name>
    <message>
        <source>string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::rdwebaccess::QTerminalServerDataModel</name>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hostname</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::rdwebaccess::QVLWSAgentDataModel</name>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connected User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last connection to this agent failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::rdwebclient::QCustomIntegrationTokenModel</name>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::security::QBFPEntryModel</name>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unblock in</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::security::QIPorRangeEntryAllowModel</name>
    <message>
        <source>GeoIP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brute Force Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP or Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::security::QIPorRangeEntryDenyModel</name>
    <message>
        <source>IP or Range</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::data::security::QLogonHoursModel</name>
    <message>
        <source>User or Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restriction</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::AboutDialog</name>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Quorvane&lt;/b&gt;&lt;hr&gt;&lt;i&gt;Version:&lt;/i&gt;&amp;nbsp;&amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (Build </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>)&lt;br&gt;&lt;i&gt;Date:&lt;/i&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;%1&lt;br&gt;&lt;hr&gt;&lt;i&gt;Qt:&lt;/i&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;%2&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::CertDownloadFormatDialog</name>
    <message>
        <source>Certificate (*.crt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate (*.der.crt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download of certificate failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download of the certificate failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving of certificate failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The certificate could not be written to &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::CertificateTrustDialog</name>
    <message>
        <source>Server certificate changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untrusted server certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Warning: the certificate of the server %1 differs from the one you trusted earlier.&lt;/b&gt;&lt;/p&gt;&lt;p&gt;The server may have been given a new certificate, but someone may also be intercepting the connection to read your password. Trust the new certificate only when you know that it was replaced and its fingerprint matches the one of the server.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;The certificate of the server %1 is not issued by a trusted authority for this name.&lt;/p&gt;&lt;p&gt;Check its fingerprint with the server&apos;s administrator before you trust it. Once trusted, this certificate is accepted for this server from now on.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;The server sent no readable certificate; it cannot be trusted.&lt;/b&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;The fingerprint does not belong to this certificate; it cannot be trusted.&lt;/b&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;This certificate has expired.&lt;/b&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;This certificate is not valid yet.&lt;/b&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Issuer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust New Certificate and Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust and Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SHA-256 fingerprint to compare:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SHA-256 fingerprint</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::ClientPoliciesTab</name>
    <message>
        <source>password or smart card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>smartcard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SerialPorts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plug and Play devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None (device redirection is allowed for all client devices)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All (device redirection is not allowed for any client devices)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;If the User is member of the following groups:&lt;/b&gt;&lt;br/&gt;%1&lt;br/&gt;&lt;b&gt;and the client computer IP address matches the following IP addresses / ranges:&lt;/b&gt;&lt;br/&gt;%2&lt;br/&gt;&lt;b&gt;and uses the following supported Windows authentication methods:&lt;/b&gt;&lt;br/&gt;%3&lt;br/&gt;&lt;b&gt;then allow the user to connect to this RD Gateway server and disable device redirection for the following client devices:&lt;/b&gt;&lt;br/&gt;%4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::ClientPolicyDialog</name>
    <message>
        <source>any</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SerialPorts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plug and Play devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None (device redirection is allowed for all client devices)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;If the User is member of the following groups:&lt;/b&gt;&lt;br/&gt;%1&lt;br/&gt;&lt;b&gt;and the client computer IP address matches the following IP addresses / ranges:&lt;/b&gt;&lt;br/&gt;%2&lt;br/&gt;&lt;b&gt;then allow the user to connect to this RD Gateway server and disable device redirection for the following client devices:&lt;/b&gt;&lt;br/&gt;%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is at least one user group required!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There needs to be at least one authentication method!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Policy name is missing!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All (device redirection is not allowed for any client devices)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::ConnectDialog</name>
    <message>
        <source>Connect to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No qt5keychain backend available to save logon information!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The stored password belongs to %1, port %2, and was taken out: enter the password for this server.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::ConnectionOverviewTab</name>
    <message>
        <source>Client Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client Policies (RD Gateway)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Client Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View RDGW Client Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Policies (RD Gateway)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Server Policies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View RDGW Server Policies</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::LogonMessageTab</name>
    <message>
        <source>Logon Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::MainWindow</name>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot connect to the given server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This seems not to be a Quorvane server answering!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version mismatch between the server and the admin gui, please use a proper admin gui to manage the server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The username and password may be wrong, or the user is not member of the local Administrators group!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The configuration could not be loaded from the server, the connection was closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvane Manager - Connected to &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really want to disconnect and lose the changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The configuration was not saved: the connection to the server was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not confirm the save.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Following error occurred while saving the config:

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Website</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Online manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 warning(s) detected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 warning(s) and %2 error(s) detected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 error(s) detected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Would you like to reload the config from the server?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not answer the logon (%1); the username and password were not checked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to %1 was lost (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect again from the Server menu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server was lost while saving.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not answer the version check, so it is not known whether it is a Quorvane server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 failed: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to %1 was lost during %2 (%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The window &quot;%1&quot; that was open was closed; the changes made in it were not kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The windows that were open were closed; the changes made in them were not kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Gateway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebAccess</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bastorin security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebClient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Areas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server closed the connection before answering the version check, so it is not known whether it is a Quorvane server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server could not complete the logon: it answered with neither a session nor a refusal. This does not say that the username or password is wrong; try again, and if it fails again, look at the server&apos;s log.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::MonitoringTab</name>
    <message>
        <source>Disconnect this session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect this user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send admin message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::PolicyTab</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::ServerPoliciesTab</name>
    <message>
        <source>enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>any</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::ServerPolicyDialog</name>
    <message>
        <source>any</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is at least one user group required!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Policy name is missing!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the ports to allow, or choose &quot;Allow connections through any port&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::SystemMessageTab</name>
    <message>
        <source>End Time has to be after Start Time!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system message&apos;s end time has to be after its start time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::UpdateChecker</name>
    <message>
        <source>The update server address &apos;%1&apos; is not an https address; no update check was made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update server redirected the request to &apos;%1&apos;; redirects are not followed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update server answered with the HTTP status %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parsing of returned update information from &apos;%1&apos; failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::UserGroupPasswordDialog</name>
    <message>
        <source>User credentials for  </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::UserGroupSelectionAdvancedDialogBase</name>
    <message>
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users and Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contains</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ends with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exactly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search for a name, then pick an entry of the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The search found nothing: change the name or the location and search again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick one or more entries of the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick an entry of the list.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::UserGroupSelectionDialogBase</name>
    <message>
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users and Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type one or more names and press &quot;Check Name&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an empty name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found (in red): %1. Correct the names and press &quot;Check Name&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::WOLEntryDialog</name>
    <message>
        <source>Enter a dns name or an ip address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a full MAC address in the following hexadecimal format XX:XX:XX:XX:XX:XX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a full secureOn password in the following hexadecimal format XX:XX:XX:XX:XX:XX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server could not send the Wake On Lan packet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::WOLImportEntriesDialog</name>
    <message>
        <source>Select csv file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files (*.csv *.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not in the form MAC address, host, SecureOn password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no MAC address and no host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no MAC address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped lines:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>host: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC address: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SecureOn password: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not read, nor any line after it: one import reads at most %1 lines; import the rest from a second file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::WOLProxiesDialog</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to take over yet: no proxy was added, changed or deleted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::WOLProxyDialog</name>
    <message>
        <source>Enter the proxy&apos;s host name or IP address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The port must be a number from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::certificates::CertificateTab</name>
    <message>
        <source>No certificate information available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This server does not let the console replace its certificate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The automatic certificate (ACME) manages the server&apos;s certificate. Turn it off on the Bastorin page&apos;s Automatic Certificate tab to upload or create one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creation of the self-signed certificate failed! Error was: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload of new certificate failed! Error was: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate uploaded and installed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::gateway::GatewayPage</name>
    <message>
        <source>Chunked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebSocket</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::gateway::GatewaySettingsTab</name>
    <message>
        <source>Enable Access Log (csv format)
Log File: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Access Log (csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max concurrent connections must be a number from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::qvusermanagement::qvumDomain</name>
    <message>
        <source>Not allowed characters for the NetBIOS name are &apos;\/:*?&quot;&lt;&gt;|.&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a valid DNS name!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the NetBIOS domain name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the DNS domain name.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::qvusermanagement::qvumGroup</name>
    <message>
        <source>Groupname cannot be empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groupname contains a forbidden char!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groupname cannot end with &apos;.&apos; !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::qvusermanagement::qvumRename</name>
    <message>
        <source>No name!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found user with same name!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name contains a forbidden char!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name cannot end with &apos;.&apos; !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the new name.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::qvusermanagement::qvumUser</name>
    <message>
        <source>Username cannot be empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username contains a forbidden char!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username cannot end with &apos;.&apos; !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No password or password verification failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::qvusermanagement::qvumUserPassword</name>
    <message>
        <source>No password or password verification failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::qvusermanagement::qvumUserSelection</name>
    <message>
        <source>Contains</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ends with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exactly</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdauthenticator::AuthenticatorDetailsDialog</name>
    <message>
        <source>Auto Registration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdauthenticator::AuthenticatorQRCodeDialog</name>
    <message>
        <source>%1 hours, %2 minutes and %3 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 minutes and %2 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected token is not available any more!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QR Code will be valid the next </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdauthenticator::AuthenticatorUserDialog</name>
    <message>
        <source>true</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>false</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2FA authentication is disabled for %1:%2:%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save config to generate new tokens.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdgateway::AdminMessage</name>
    <message>
        <source>To: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the message to send.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdwebaccess::GatewayServerEditDialog</name>
    <message>
        <source>Allow me to select later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask for password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smart Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name: enter a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port: enter a number from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the current setting (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdwebaccess::IconSelectorDialog</name>
    <message>
        <source>Open Icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icons (*.ico)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File : &lt;select first&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File : </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdwebaccess::LocalDevicesDialog</name>
    <message>
        <source>Specific cameras: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drives that I plug in later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other supported Plug and Play (PnP) devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices that I plug in later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An entry as the server stores it; it is kept while checked.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdwebaccess::ResourceEditDialog</name>
    <message>
        <source>Desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect and don&apos;t warn me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warn me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the current setting (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new Remote Desktop Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add new Gateway Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;different icons&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Access Rights assigned!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no Users or Groups assigned! Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Color (15 bit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Color (16 bit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>True Color (24 bit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highest Quality (32 bit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;different options&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> by </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the remote computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only when using the full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection quality-dependent features:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow the following:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modem (56 kbps)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low-speed broadband (256 kbps - 2 Mbps)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Satellite (2 Mbps - 16 Mbps with high latency)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High-speed broadband (2 Mbps - 10 Mbps)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAN (10 Mbps or higher with high latency)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAN (10 Mbps or higher)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detect connection quality automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The stored icon is too large to be shown; it is kept as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: line breaks, tabs and other control characters are not allowed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Desktop Server: choose a server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title: enter a title.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program: enter the program to start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the current setting (%1 bit)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdwebaccess::ResourceEditStdValueDialog</name>
    <message>
        <source>A name must not contain &quot;:&quot; or &quot;;&quot;, and a text value must not contain &quot;;&quot;: they separate the custom settings of a resource.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdwebaccess::StdValueDialog</name>
    <message>
        <source>Restore ALL default values and remove ANY MANUALLY added values!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdwebaccess::StdValueEditDialog</name>
    <message>
        <source>Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>String</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value: enter a value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value: line breaks, tabs and other control characters are not allowed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value: enter a whole number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name: enter a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name: line breaks, tabs and other control characters are not allowed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdwebaccess::StdValueListDialog</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdwebaccess::TerminalServerEditDialog</name>
    <message>
        <source>%1: enter a number from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name: enter a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternate server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternate port</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdwebaccess::VLWorkstationEditDialog</name>
    <message>
        <source>add new Gateway Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port: enter a number from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the user name the agent logs on with.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::rdwebaccess::VLWorkstationProgressDialog</name>
    <message>
        <source>The server did not report the result of the connection test within %1 s. The test may still be running on the server: save the agent anyway, or cancel and try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a poll for the result of the workstation agent&apos;s connection test</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::ACMEProviderDialog</name>
    <message>
        <source>More info about the provider %1 and its configuration can be found &lt;a href=&quot;%2&quot;&gt; here&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More info about the provider %1 and its configuration can be found in its documentation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a provider.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the directory URL of the provider.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the number of days before expiry at which the certificate is renewed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the key identifier of the external account binding.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the HMAC key of the external account binding.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The renewal days before expiry must be a whole number of at least 1, in digits only.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::AcmeDomainRow</name>
    <message>
        <source>Copied!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::AcmeLogDialog</name>
    <message>
        <source>Details: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::AcmeTab</name>
    <message>
        <source>HTTP Challenge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS Persistent Challenge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic certificates need at least one host name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic certificates need at least one contact e-mail address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::AllowListTab</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::BlockedClientsTab</name>
    <message>
        <source>Unblock</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::BruteForceTab</name>
    <message>
        <source>Enter the number of failed authentication attempts before a client is blocked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of failed authentication attempts must lie between 1 and %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the days (0 or more) of the time before a blocked client is unblocked again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the hours (0 or more) of the time before a blocked client is unblocked again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the minutes (0 or more) of the time before a blocked client is unblocked again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the time before a blocked client is unblocked again in digits only, without blanks or signs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time before a blocked client is unblocked again must not exceed %1 days.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::CountrySelect</name>
    <message>
        <source>Select countries allowed by GeoIP protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also allowed and kept as stored (not in this list): %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::DenyListTab</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::GeoIPTab</name>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected countries: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unchecked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up to Date</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::LogonHoursDialog</name>
    <message>
        <source>Logon Hours for group </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logon Hours for user </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The allowed hours must end after they start (a day cannot end at 00:00). Check: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The stored type of these logon hours (%1) is unknown to this console. It is kept as it is until you choose one of the types below.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::LogonHoursInfoDialog</name>
    <message>
        <source>Select a user or a group.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No LogonHours defined for user / group!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group members of group &lt;b&gt;%1&lt;/b&gt; are always allowed to logon!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User &lt;b&gt;%1&lt;/b&gt; is always allowed to logon!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group members of group &lt;b&gt;%1&lt;/b&gt; are &lt;b&gt;NOT&lt;/b&gt; allowed to logon!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User &lt;b&gt;%1&lt;/b&gt; is &lt;b&gt;NOT&lt;/b&gt; allowed to logon!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group members of group &lt;b&gt;%1&lt;/b&gt; are allowed to logon on:&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User &lt;b&gt;%1&lt;/b&gt; is allowed to logon on:&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Monday&lt;/b&gt; between &lt;b&gt;%1&lt;/b&gt; and &lt;b&gt;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Tuesday&lt;/b&gt; between &lt;b&gt;%1&lt;/b&gt; and &lt;b&gt;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Wednesday&lt;/b&gt; between &lt;b&gt;%1&lt;/b&gt; and &lt;b&gt;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Thursday&lt;/b&gt; between &lt;b&gt;%1&lt;/b&gt; and &lt;b&gt;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Friday&lt;/b&gt; between &lt;b&gt;%1&lt;/b&gt; and &lt;b&gt;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Saturday&lt;/b&gt; between &lt;b&gt;%1&lt;/b&gt; and &lt;b&gt;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Sunday&lt;/b&gt; between &lt;b&gt;%1&lt;/b&gt; and &lt;b&gt;%2&lt;/b&gt;&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;never&lt;/b&gt;, all days disabled&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Users&lt;/b&gt; will be &lt;b&gt;disconnected&lt;/b&gt; after Logon Hours have passed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Users&lt;/b&gt; stay connected, but &lt;b&gt;cannot reconnect&lt;/b&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; will be &lt;b&gt;disconnected&lt;/b&gt; after Logon Hours have passed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; stays connected, but &lt;b&gt;cannot reconnect&lt;/b&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The logon hours of group &lt;b&gt;%1&lt;/b&gt; are of a type unknown to this console (%2): it cannot tell when its members are allowed to logon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The logon hours of user &lt;b&gt;%1&lt;/b&gt; are of a type unknown to this console (%2): it cannot tell when the user is allowed to logon.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::LogonHoursInfoModel</name>
    <message>
        <source>Resulting LogonHours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User / Group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::LogonHoursTab</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deletes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a user or a group.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Logon Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server could not check the logon hours of &quot;%1&quot;. No result is shown.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::QSelectCountryTreeModel</name>
    <message>
        <source>Continent / Country / Special networks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::security::SecurityPage</name>
    <message>
        <source>a check of the GeoIP database status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a check of the ACME web server status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a check of the certificate request&apos;s status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::server::AllowedManagerTab</name>
    <message>
        <source>any</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::server::AuthenticationTab</name>
    <message>
        <source>The cookie key needs %1 characters.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::server::BackupTab</name>
    <message>
        <source>Found &lt;b&gt;%1&lt;/b&gt; upgrade-backup(s), &lt;b&gt;%2&lt;/b&gt; automatic-backups and &lt;b&gt;%3&lt;/b&gt; manual-backup(s).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup interval must be a number of days from 0 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of backups to keep must be a number from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual backup in progress, once finished the backup can be found in the file &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The manual backup failed, error-message: &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::server::KdcProxyTab</name>
    <message>
        <source>No KDC info.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK, working properly.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::server::LoggingTab</name>
    <message>
        <source>Log File: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::server::OverviewTab</name>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Gateway - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebAccess - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start RD WebAccess webapp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Pindle webapp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebClient - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebFeed URL: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD Gateway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebAccess</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RD WebClient</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::server::ReverseProxyTab</name>
    <message>
        <source>No reverse proxy defined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::server::ServerPage</name>
    <message>
        <source>Port check failed for port %1, please use another port!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::server::SettingsTab</name>
    <message>
        <source>Checks whether a new port, typed in beside, is free on the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This server cannot check ports.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server port must be a number from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port check for port %1 successful!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This server does not let the console change its port.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::server::WarningsTab</name>
    <message>
        <source>No warnings or errors detected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch to ...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::twofactor::NpsTab</name>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The NPS host must not be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The NPS port must be a number from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The NPS timeout must be a number from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The NPS relaxed 2FA time must be a number of minutes from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::twofactor::TwoFactorTab</name>
    <message>
        <source>The relaxed 2FA time must be a number of minutes from 0 to %1 (12 hours).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The authenticator timeout must be a number of seconds from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The QR registration code timeout must be a number of seconds from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of tokens must be a number from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::twofactor::TwoFactorUsersTab</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::usermanagement::QvumDomainTab</name>
    <message>
        <source>not configured</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::usermanagement::QvumGroupsTab</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built-in groups (id below 1000) cannot be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::usermanagement::QvumUsersTab</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built-in users (id below 1000) cannot be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::usermanagement::UserManagementPage</name>
    <message>
        <source>Changes to the user database needs to be saved, before changes take effect!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::wakeonlan::WakeOnLanTab</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webaccess::ResourcesTab</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;: it has no Remote Desktop Server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The RDP file could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These RDP files could not be exported:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rdp-File (*.rdp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;: not exported, the session has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These RDP files were written:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (of &quot;%2&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webaccess::ServerListTab</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webaccess::WebAccessAllowListTab</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;User/Group&lt;br&gt;Setting/s used</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webaccess::WebAccessSettingsTab</name>
    <message>
        <source>The WebFeed name must not be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebApp idle timeout must be a number from 0 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webaccess::WorkstationAddonTab</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webclient::CustomIntegrationTokenDialog</name>
    <message>
        <source>any</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webclient::SSOTokenDialog</name>
    <message>
        <source>No token was issued for this user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the user name to generate a token for.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webclient::WebClientCustomIntegrationTab</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To get started please use our </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QuickStart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> documentation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Integration Token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not generate a new token. No token was added.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webclient::WebClientGeneralTab</name>
    <message>
        <source>Start client webapp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start portal webapp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max concurrent connections must be a number from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webclient::WebClientLoggingTab</name>
    <message>
        <source>Enable Access Log (csv format)
Log File: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Access Log (csv)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webclient::WebClientOverviewTab</name>
    <message>
        <source>RD WebClient Server Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of servers that users are connected to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::gui::webclient::WebClientWebAppsTab</name>
    <message>
        <source>WebApp idle timeout must be a number from 0 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is ticked: type its root folder on the server, or untick it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::user::QUserGroupInfoModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::user::management::QQVGroupModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veltrano::user::management::QQVUserModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
