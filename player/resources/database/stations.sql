-- Stations and their streams: the favourites and the history templates.
-- Column order matters: rows are inserted by position and read by index.
CREATE TABLE Stations (
  StationID TEXT PRIMARY KEY NOT NULL,
  Genre TEXT,
  Country TEXT,
  CountryState TEXT,
  Logo TEXT,
  Favorite INTEGER DEFAULT 0,
  DateAdded TEXT,
  PlayCount INTEGER DEFAULT 0,
  DateLastPlayed TEXT,
  StationName TEXT COLLATE NOCASE,
  Comment TEXT,
  External INTEGER DEFAULT 0,
  Website TEXT,
  City TEXT,
  Tags TEXT
);
CREATE INDEX StationsByLastPlayed ON Stations (DateLastPlayed);
CREATE INDEX StationsByPlayCount ON Stations (PlayCount);
CREATE INDEX StationsByName ON Stations (StationName);

-- Two stations may share an address, so a stream belongs to its station.
CREATE TABLE Streams (
  URL TEXT,
  ListenURL TEXT,
  Bitrate INTEGER DEFAULT 0,
  MetaData INTEGER DEFAULT 0,
  StreamType INTEGER DEFAULT 0,
  StationID TEXT NOT NULL,
  StreamID TEXT NOT NULL,
  Current INTEGER DEFAULT 0,
  LastURL INTEGER DEFAULT 0,
  CustomTag TEXT,
  PRIMARY KEY (StationID, StreamID)
);
