-- Bookmarked tracks and videos, the video history and download queue.
-- Column order matters: rows are inserted by position and read by index.
CREATE TABLE WishListTracks (
  TrackID TEXT,
  TrackName TEXT,
  Station TEXT,
  URL TEXT,
  File TEXT,
  Genre TEXT,
  Preview TEXT
);
CREATE INDEX WishListTracksByName ON WishListTracks (TrackName);

CREATE TABLE WishListVideos (
  VideoID TEXT,
  Title TEXT,
  Thumbnail TEXT,
  URL TEXT,
  Status INTEGER DEFAULT 0,
  Data TEXT
);

CREATE TABLE Videos (
  VideoID TEXT,
  Title TEXT,
  Thumbnail TEXT,
  URL TEXT,
  Status INTEGER DEFAULT 0,
  Data TEXT
);
CREATE INDEX VideosById ON Videos (VideoID);
CREATE INDEX VideosByStatus ON Videos (Status);
